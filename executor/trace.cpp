// The line trace: ctrace.out is a ring of fixed records that holds the last lines to have run. It is
// complete on disk after every line, so it survives any kind of crash.
#include <string>

#include "executor/handlers.h"
#include "frontend/symtab.h"
#include "runtime/convert.h"
#include "runtime/files.h"

namespace executor {
namespace {

constexpr int RECORD_BYTES = 79;
constexpr int RING_RECORDS = 500;
constexpr std::size_t NAME_WIDTH = 20;
constexpr std::string_view TRAILER[] = {"", "=== THE END ===", "", "", ""};

bool TraceOn = false;
int trace_file = -1;
int trace_line = 0;  // lines since the ring last wrapped

void one_trace_line(std::string_view text) {
    constexpr std::string_view LINE_END = platform::QWINDOWS ? "\r\n" : "\n";
    std::string record(text);
    record.resize(RECORD_BYTES - LINE_END.size(), ' ');
    QPuts(trace_file, record.append(LINE_END));
}

void move_to(int offset, int origin) {
    std::FILE* stream = which_file(trace_file, FILE_WRITE);
    std::fflush(stream);
    std::fseek(stream, offset, origin);
}

void record(Pc pc) {
    if (trace_file == -1) trace_file = QOpen("ctrace.out", "wb");
    if (trace_file == -1) RTFatal(pc, "Couldn't open ctrace.out");

    if (++trace_line >= RING_RECORDS) {
        trace_line = 0;
        one_trace_line("");
        one_trace_line("");  // wipes out the old end mark
        move_to(0, SEEK_SET);
    }
    const frontend::SourceLine& line = frontend::slist[pc[1].number()];
    const std::string& source = frontend::traced_text[pc[1].number()];
    const std::string name(frontend::name_ext(frontend::file_name[line.file]).substr(0, NAME_WIDTH));
    one_trace_line(name + ":" + std::to_string(line.line) + "\t" + source);
    for (const std::string_view text : TRAILER) one_trace_line(text);
    move_to(-RECORD_BYTES * static_cast<int>(std::size(TRAILER)), SEEK_CUR);
}

}  // namespace

Pc opTRACE(Pc pc) {
    TraceOn = get_int(pc[1].value()) != 0;
    return pc + 2;
}

Pc opSTARTLINE(Pc pc) {
    if (TraceOn) record(pc);
    return pc + 2;
}

}  // namespace executor
