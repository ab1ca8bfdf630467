/*
 * Passes the process's arguments, program name first, to driver::run as strings.
 */
#include <string>
#include <vector>

#include "driver/startup.h"

int main(int argc, char** argv) { driver::run(std::vector<std::string>(argv, argv + argc)); }
