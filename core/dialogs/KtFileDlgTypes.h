#pragma once
// The rules of the file dialogs that need no window: the type list built
// from the filter table, the name kept in step with the chosen type, and the
// name accepted on OK.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of the type list: its filter and what it shows.
struct KtFileType {
    int32_t filter = 0;
    std::string name;       // the filter's import or export name
    std::string extensions; // "JPG;*.JPEG": the first without "*.", the rest with it
};

// The most filters a type list holds.
inline constexpr size_t kFileDlgMaxTypes = 64;

// "*.jpg;*.jpeg" (a filter's patterns) as the extension list "jpg;*.jpeg".
std::string KtFileExtensionList(const std::string& patterns);
// The extensions of a list, without "*." ("JPG", "JPEG").
std::vector<std::string> KtFileExtensions(const std::string& list);
// The filters of kind that can open (or save) it, hidden ones left out,
// sorted by name with case. False, after saying so, when there are more
// than kFileDlgMaxTypes: the list then holds the first of them by index.
bool KtFileDlgTypes(int kind, bool open, std::vector<KtFileType>& types);
// "Name (*.ext)" of an entry, and its patterns ("*.JPG;*.JPEG").
std::string KtFileTypeLabel(const KtFileType& type);
std::string KtFileTypePatterns(const KtFileType& type);

// The name field after the type changed to newList: a name without
// extension, or with one that some offered type has, takes newList's first
// extension; another extension is kept and the new one appended.
std::string KtFileDlgTypeChangeName(const std::string& name, const std::string& newList,
    const std::vector<KtFileType>& types);
// A name to save: one without an extension of list gets list's first.
std::string KtFileDlgSaveName(const std::string& name, const std::string& list);
// Whether name matches one of patterns ("*.VDN;*.VDX"; "*" any run of
// characters, "?" any one), letters in any case: the filter table's
// patterns stand for every spelling of a name.
bool KtFileDlgNameMatches(const std::string& name, const std::string& patterns);
// The patterns the file list is given for a folder holding names. The list
// compares names letter for letter, so each pattern as it is written comes
// first (a typed name given the type's extension gets the table's
// spelling), followed by every other spelling of it that names use.
std::string KtFileDlgListPatterns(const std::string& patterns, const std::vector<std::string>& names);
// A name to open that does not exist: the first of name.<extension> over
// list that exists, else name unchanged.
std::string KtFileDlgOpenName(const std::string& name, const std::string& list,
    const std::function<bool(const std::string&)>& exists);
