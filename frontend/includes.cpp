#include "frontend/includes.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "frontend/error.h"
#include "frontend/options.h"
#include "frontend/paths.h"
#include "frontend/scanner.h"
#include "frontend/source.h"
#include "frontend/symtab.h"
#include "platform_values.h"
#include "runtime/files.h"

namespace frontend {
namespace {

using namespace platform;

constexpr std::size_t MAX_INCLUDE_DEPTH = 30;
constexpr int MAX_INCLUDING_FILE = 255;

struct Include {
    std::string new_include_name;
    symtab_index new_include_space = 0;  // its namespace identifier, if it has one
};

// A file that waits for the one that it included.
struct IncludeFrame {
    int current_file_no;
    int line_number;
    SourceFile src_file;
    std::string_view line;
    const char* bp;
    symtab_index file_start_sym;
    Options options;
    std::vector<Include> pending;
    std::vector<Include> waiting;
};

std::vector<Include> pending;  // what the current line has asked for, in order
// What a file that ended in the middle of an include statement's line left behind: the including file's
// next line takes it over, and enters it at its own end.
std::vector<Include> waiting;
std::vector<IncludeFrame> IncludeStk;
bool main_file_ended = false;  // while the files entered at its end are read

// path: '"' characters '"' | characters_up_to_a_blank
std::string read_path(std::string_view what) {
    skip_blanks();
    std::string path;
    if (accept_char('"')) {
        for (char c = getch(); c != '"'; c = getch()) {
            if (ends_line(c)) CompileErr({"missing closing quote on ", what});
            path += c == '\\' ? EscapeChar() : c;
        }
    } else {
        path = read_while(is_in_word);
    }
    if (path.empty()) CompileErr({what, " is missing"});
    return path;
}

symtab_index NameSpace_declaration(symtab_index found) {
    DefinedYet(found);
    const symtab_index space = entry_to_declare(found);
    SymTab[space].scope = SCOPE_LOCAL;
    SymTab[space].mode = MODE_CONSTANT;
    SymTab[space].token = TOKEN_NAMESPACE;
    return space;
}

symtab_index read_namespace() {
    skip_blanks();
    if (!accept_char('a')) return 0;
    if (getch() != 's' || !is_blank(getch())) CompileErr("improper syntax for include-as");
    skip_blanks();
    if (!is_letter(getch())) CompileErr("missing namespace qualifier");
    ungetch();
    const Token name = keyfind(read_name());
    if (!is_plain_name(name.kind)) CompileErr("a new namespace identifier is expected here");
    return NameSpace_declaration(name.symbol);
}

std::FILE* open_source(const std::string& path) {
    std::FILE* stream = runtime::long_fopen(path, "r");
    if (stream == nullptr || is_readable(stream)) return stream;
    std::fclose(stream);
    return nullptr;
}

bool is_absolute(std::string_view path) {
    return has_directory(path.substr(0, 1)) || (!QLINUX && path.find(':') != std::string_view::npos);
}

std::string main_path() { return full_path(file_name[MAIN_FILE]); }

// Where a relative name is looked for, in order. Each directory ends in a slash.
std::vector<std::string> include_directories() {
    std::vector<std::string> directories{main_path()};
    if (const char* qlinc = std::getenv("QLINC")) {
        for (const std::string_view entry : split_path_list(qlinc)) {
            const std::string directory(trim(entry, " \t", std::string(" \t").append(SLASH_CHARS)));
            if (!directory.empty()) directories.push_back(directory + SLASH);
        }
    }
    directories.push_back(qldir + SLASH + "include" + SLASH);
    return directories;
}

[[noreturn]] void not_found(std::string_view name) {
    std::string places = main_path();
    places.pop_back();
    if (const char* qlinc = std::getenv("QLINC")) places.append("\nor in ").append(qlinc);
    CompileErr({"can't find ", name, " in ", places, "\nor in ", qldir + SLASH, "include"});
}

// Changes the name into the path under which the file was found.
std::FILE* path_open(std::string& name) {
    if (is_absolute(name)) {
        if (std::FILE* stream = open_source(name)) return stream;
        CompileErr({"can't open ", name});
    }
    for (const std::string& directory : include_directories()) {
        if (std::FILE* stream = open_source(directory + name)) {
            name.insert(0, directory);
            return stream;
        }
    }
    not_found(name);
}

// The number of the file that was read under this name, or 0.
int file_read_as(std::string_view name) {
    int file = file_name.length();
    while (file != 0 && !equal_ins(name_ext(file_name[file]), name_ext(name))) --file;
    return file;
}

void enter_file(std::string name) {
    std::FILE* stream = path_open(name);
    if (IncludeStk.size() == MAX_INCLUDE_DEPTH) CompileErr("includes are nested too deeply");
    if (current_file_no > MAX_INCLUDING_FILE) CompileErr("program includes too many files");
    IncludeStk.push_back({current_file_no, line_number, std::move(src_file), ThisLine, bp, file_start_sym,
                          options, std::exchange(pending, {}), std::exchange(waiting, {})});
    current_file_no = file_name.append(std::move(name));
    file_start_sym = last_sym;
    start_source(stream);
}

void IncludePush() {
    const Include include = std::move(pending.front());
    pending.erase(pending.begin());
    int file = file_read_as(include.new_include_name);
    if (file == 0) {
        enter_file(include.new_include_name);
        file = current_file_no;
    }
    if (include.new_include_space != 0) SymTab[include.new_include_space].value = file;
}

void enter_pending() {
    while (!pending.empty()) IncludePush();
}

// The end of the main file is also the end of its last line, so what that line asked for, or a file that it
// included left waiting, is entered now. The scanner goes back onto the end-of-file character, so that the
// main file ends again when they have.
bool end_main_file() {
    pending.insert(pending.end(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
    waiting.clear();
    ungetch();
    enter_pending();
    main_file_ended = !IncludeStk.empty();
    if (!main_file_ended) {
        HideLocals();
        return false;
    }
    read_line();
    return true;
}

}  // namespace

void IncludeScan() { pending.push_back({read_path("file name"), read_namespace()}); }

void SetQldir() { qldir = read_path("path name"); }

void next_line() {
    enter_pending();
    read_line();
    pending = std::exchange(waiting, {});
}

bool IncludePop() {
    if (IncludeStk.empty()) return end_main_file();
    HideLocals();
    std::fclose(src_file.stream);
    IncludeFrame& frame = IncludeStk.back();
    current_file_no = frame.current_file_no;
    line_number = frame.line_number;
    src_file = std::move(frame.src_file);
    ThisLine = frame.line;
    bp = frame.bp;
    file_start_sym = frame.file_start_sym;
    options = frame.options;
    waiting = std::move(frame.waiting);
    waiting.insert(waiting.end(), pending.begin(), pending.end());
    pending = std::move(frame.pending);
    IncludeStk.pop_back();
    if (!(IncludeStk.empty() && main_file_ended)) next_line();
    return true;
}

}  // namespace frontend
