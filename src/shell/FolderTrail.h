// Where a watched folder is now. When the watch starts, the trail takes the identity (volume and
// file number) of the folder and of every folder above it; later it finds the folder again by
// those identities, after the folder or a folder above it took a new name in its parent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class FolderTrail
{
public:
    FolderTrail() = default;
    // A path that cannot be examined gives an empty trail, which finds nothing (Gone, no path).
    explicit FolderTrail(const std::string &folderPath);

    struct Where {
        enum Kind {
            Same,    // the folder is where it was
            Renamed, // it, or a folder above it, has another name in the same parent: path is the new path
            Gone,    // deleted, or moved to another parent: path is the nearest folder above that stands
                     // where it stood (empty when there is none)
        } kind = Gone;
        std::string path;
    };
    // A handful of stat calls while nothing changed; a listing of a parent for each step that
    // took a new name.
    Where find() const;

    const std::string &path() const;

    struct Identity {
        std::uint64_t volume = 0;
        std::uint64_t file = 0;
        bool operator==(const Identity &) const = default;
    };

private:
    struct Step {
        std::string name; // the folder's name in its parent; the root's whole path for the first
        Identity identity;
    };
    std::vector<Step> steps_; // the root first, the folder last
    std::string path_;

    // The system's part.
    static std::vector<std::string> splitPath(const std::string &path); // root first, then names
    static std::string joinPath(const std::string &parent, const std::string &name);
    static std::optional<Identity> identityOf(const std::string &path);
    // The name of the folder in parent that has this identity.
    static std::optional<std::string> childWithIdentity(const std::string &parent, const Identity &identity);
};

} // namespace shell
