// rescomp: compiles a resource script into a C++ source that carries a module's resources.
//
//   rescomp <script.rc> <output.cpp> [<output.d>]
//
// The script is plain text. Comments run from // to the end of the line or between /* and */.
// BEGIN and END may stand for { and }. Names are unquoted words, "quoted strings" or numbers
// (IDs, 0 to 65535); words and strings name resources without regard to case, as Win32 does.
// Strings take \n \t \r \\ \" \xHH and "" for a quote. Values are numbers (decimal, 0x hex,
// an L suffix is ignored) or the Win32 style names (WS_, WS_EX_, DS_, BS_, ES_, SS_, LBS_,
// CBS_, SBS_, VS_FF_, VOS_, VFT_), joined with | or +, and NOT clears bits ("WS_POPUP | NOT WS_VISIBLE").
//
//   MODULE "VOK.dll"                         the module name GetModuleHandleA finds
//   ICON    name "file.ico"                  files are embedded whole, relative to the script
//   CURSOR  name "file.cur"
//   BITMAP  name "file.bmp"
//   RCDATA  name "file"
//   STRINGTABLE { 100, "text"  101 "more" }  the comma is optional
//   MENU name {
//       POPUP "&File" [, options] {
//           MENUITEM "&Open\tCtrl+O", 101 [, GRAYED | INACTIVE | CHECKED | MENUBREAK | MENUBARBREAK | HELP ...]
//           MENUITEM SEPARATOR
//           POPUP "Sub" { ... }
//       }
//   }
//   DIALOG name x, y, cx, cy
//   STYLE value  EXSTYLE value  CAPTION "text"  FONT 8, "MS Sans Serif"  MENU name  CLASS "class"
//   {
//       CONTROL "text", id, "class" or BUTTON/EDIT/STATIC/LISTBOX/SCROLLBAR/COMBOBOX, style, x, y, cx, cy [, exstyle]
//       LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|CHECKBOX|AUTOCHECKBOX|RADIOBUTTON|AUTORADIOBUTTON|GROUPBOX
//           "text", id, x, y, cx, cy [, style [, exstyle]]
//       EDITTEXT|LISTBOX|SCROLLBAR id, x, y, cx, cy [, style [, exstyle]]
//       ICON name, id, x, y [, cx, cy]
//   }
//   The dialog style defaults to WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION and
//   FONT adds DS_SETFONT. Controls get WS_CHILD | WS_VISIBLE and the usual style of their kind.
//   VERSIONINFO [id]
//   FILEVERSION 1,0,0,1  PRODUCTVERSION 1,0,0,1  FILEFLAGSMASK v  FILEFLAGS v  FILEOS v  FILETYPE v  FILESUBTYPE v
//   {
//       BLOCK "StringFileInfo" { BLOCK "040904E4" { VALUE "CompanyName", "text" ... } }
//       BLOCK "VarFileInfo" { VALUE "Translation", 0x409, 1252 }
//   }
//
// The output holds the script and the files' bytes in one table that registers itself, from a
// static initialiser, for the module (program or shared library) it is linked into.
#include "user/ResourceScript.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

std::string Directory(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Icons, cursors and bitmaps must be what they claim to be.
std::string CheckFile(win32::ResourceKind kind, const std::string& bytes)
{
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
    switch (kind) {
    case win32::ResourceKind::Icon:
    case win32::ResourceKind::Cursor: {
        unsigned want = kind == win32::ResourceKind::Icon ? 1 : 2;
        if (bytes.size() < 6 || u16(0) != 0 || u16(2) != want || u16(4) == 0)
            return want == 1 ? "not an .ico file" : "not a .cur file";
        if (bytes.size() < 6 + 16ull * u16(4))
            return "truncated directory";
        return std::string();
    }
    case win32::ResourceKind::Bitmap:
        if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
            return "not a .bmp file";
        return std::string();
    default:
        return std::string();
    }
}

void EmitString(std::ostream& out, const std::string& s)
{
    out << '"';
    int column = 0;
    for (unsigned char c : s) {
        if (c == '\n') {
            out << "\\n\"\n    \"";
            column = 0;
            continue;
        }
        if (c == '"' || c == '\\')
            out << '\\' << c;
        else if (c < 0x20 || c >= 0x7F || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out << buf;
        } else
            out << c;
        if (++column > 100) {
            out << "\"\n    \"";
            column = 0;
        }
    }
    out << '"';
}

std::string DepEscape(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: rescomp <script.rc> <output.cpp> [<output.d>]\n";
        return 2;
    }
    std::string scriptPath = argv[1];
    std::string script;
    if (!ReadFile(scriptPath, &script)) {
        std::cerr << scriptPath << ": cannot read\n";
        return 1;
    }
    win32::ParsedScript parsed;
    std::string error;
    if (!win32::ParseResourceScript(script, &parsed, &error)) {
        std::cerr << scriptPath << ": " << error << "\n";
        return 1;
    }
    std::string dir = Directory(scriptPath);
    std::vector<std::string> contents;
    std::vector<std::string> deps{scriptPath};
    for (const win32::ScriptFileRef& f : parsed.files) {
        std::string full = !f.path.empty() && f.path[0] == '/' ? f.path : dir + "/" + f.path;
        std::string bytes;
        if (!ReadFile(full, &bytes)) {
            std::cerr << scriptPath << ": cannot read " << full << "\n";
            return 1;
        }
        std::string bad = CheckFile(f.kind, bytes);
        if (!bad.empty()) {
            std::cerr << scriptPath << ": " << full << ": " << bad << "\n";
            return 1;
        }
        contents.push_back(bytes);
        deps.push_back(full);
    }

    std::ostringstream out;
    out << "// Generated by rescomp from " << scriptPath << "; do not edit.\n";
    out << "#include <win32/resource_table.h>\n\nnamespace {\n\n";
    out << "const char kScript[] =\n    ";
    EmitString(out, script);
    out << ";\n\n";
    for (size_t i = 0; i < contents.size(); ++i) {
        out << "const unsigned char kFile" << i << "[] = {";
        const std::string& b = contents[i];
        for (size_t j = 0; j < b.size(); ++j) {
            if (j % 16 == 0)
                out << "\n    ";
            out << static_cast<unsigned>(static_cast<unsigned char>(b[j])) << ",";
        }
        if (b.empty())
            out << "0";
        out << "\n};\n\n";
    }
    out << "const Win32ResourceFile kFiles[] = {\n";
    for (size_t i = 0; i < contents.size(); ++i) {
        out << "    {";
        EmitString(out, parsed.files[i].path);
        out << ", kFile" << i << ", " << contents[i].size() << "ul},\n";
    }
    if (contents.empty())
        out << "    {nullptr, nullptr, 0ul},\n";
    out << "};\n\n";
    out << "const Win32ResourceTable kTable = {kScript, " << script.size() << "ul, kFiles, " << contents.size()
        << "ul};\n\n";
    out << "struct Registration {\n"
           "    Registration() { Win32RegisterResourceTable(&kTable); }\n"
           "    ~Registration() { Win32UnregisterResourceTable(&kTable); }\n"
           "} s_registration;\n\n";
    out << "} // namespace\n";

    std::string outPath = argv[2];
    {
        std::ofstream o(outPath, std::ios::binary | std::ios::trunc);
        o << out.str();
        if (!o) {
            std::cerr << outPath << ": cannot write\n";
            return 1;
        }
    }
    if (argc == 4) {
        std::ofstream d(argv[3], std::ios::trunc);
        d << DepEscape(outPath) << ":";
        for (const std::string& dep : deps)
            d << " " << DepEscape(dep);
        d << "\n";
        if (!d) {
            std::cerr << argv[3] << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
