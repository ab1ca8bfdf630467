/*
 * Defines the storage for the tables and names that the front end shares.
 */
#include "frontend/global.h"

namespace frontend {

object NOVALUE;
Numbered<symtab_entry> SymTab;
symtab_index TopLevelSub;
Numbered<SourceLine> slist;
Numbered<std::string> traced_text;
Numbered<std::string> file_name;
std::string qldir;

}  // namespace frontend
