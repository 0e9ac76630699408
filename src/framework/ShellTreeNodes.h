// The folder tree's nodes: the namespace from the desktop down, folders only, read on demand.
//
// A node is small and carries no name of its own: its name, kind and flags are its entry in the
// listing its parent keeps, and the children of a first read live in one block, so a folder of
// thousands of sub-folders costs a handful of allocations. Nodes keep the raw name bytes of their
// item, so a name that is not valid UTF-8 still reaches the item again.
//
// Until its children are read a folder is taken to have some; once the view shows its row, a
// worker asks the namespace whether it has sub-folders at all (nodesShown), and one that has none
// loses its expand button, as does a folder whose read finds none; a read of the folder again asks
// again, and a button comes back when a sub-folder has come. Every change is told to the
// listener (the backend's view) before and after it happens.
//
// Folders are read on workers, not on the GUI thread (where treeReadsOnGuiThread() says so, in
// place): a read waits there only a moment (the read wait), so a quick folder shows its children
// at once, and one that takes longer (a slow or hung disk) comes in later, told through onReadIn.
// Until then its node is unread and keeps its expand button. A listing's links and entries of
// unknown type are asked apart (EntrySettler): the other sub-folders show without waiting for
// them, and each that leads to a folder comes in at its sorted place once known.
#pragma once

#include "framework/EntrySettler.h"
#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "shell/ItemIdList.h"
#include "shell/Namespace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

class ShellTreeNodes;

class ShellTreeNode
{
public:
    ShellTreeNode() = default;
    ShellTreeNode(const ShellTreeNode &) = delete;
    ShellTreeNode &operator=(const ShellTreeNode &) = delete;
    ~ShellTreeNode() { clearChildren(); }

    // The accessors a view calls for every row it lays out are inline.
    ShellTreeNode *parent() const { return parent_; }
    int row() const { return row_; } // among its parent's children
    const std::vector<ShellTreeNode *> &children() const { return branch_ ? branch_->children : kNoChildren; }
    bool isDesktop() const { return isDesktop_; }
    bool childrenRead() const { return childrenRead_; }
    // Whether the node shows an expand button: its read children, or, until read, whether it may
    // have any.
    bool hasChildren() const
    {
        return childrenRead_ ? !children().empty() || (branch_ && branch_->unsettled != 0) : mayHaveChildren_;
    }

    shell::ItemKind kind() const { return isDesktop_ ? shell::ItemKind::FileSystem : kind_; }
    std::string_view rawName() const;
    std::uint8_t flags() const { return isDesktop_ ? std::uint8_t(shell::IsFolder) : listed().flags; }
    // What tells the node from its siblings across two reads of the folder.
    std::string key() const;

private:
    friend class ShellTreeNodes;

    // The children made by one read, in one allocation whose pages are mapped in before the
    // nodes are made (see sys::populatePages): a big folder's nodes fill dozens of fresh pages.
    class Block
    {
    public:
        Block() = default;
        explicit Block(std::size_t count);
        Block(Block &&other) noexcept { swap(other); }
        Block &operator=(Block &&other) noexcept
        {
            Block gone(std::move(other));
            swap(gone);
            return *this;
        }
        ~Block();
        ShellTreeNode &operator[](std::size_t i) const { return nodes_[i]; }

    private:
        void swap(Block &other) noexcept
        {
            std::swap(nodes_, other.nodes_);
            std::swap(count_, other.count_);
        }

        ShellTreeNode *nodes_ = nullptr;
        std::size_t count_ = 0;
    };

    struct Branch {
        shell::FolderListing listing;          // the children's names and kinds
        Block block;                           // the children made by the first read
        std::vector<ShellTreeNode *> children; // in display order; owned here unless inBlock
        std::size_t unsettled = 0;             // listing entries whose kind is still asked
        std::uint64_t ticket = 0;              // tells this listing's kinds from an older one's
        EntrySettler::Settling settling;
    };

    static const std::vector<ShellTreeNode *> kNoChildren;

    const shell::FolderListing::Entry &listed() const { return parent_->branch_->listing.entries[entry_]; }
    void setEntry(std::uint32_t entry, const shell::FolderListing &listing)
    {
        entry_ = entry;
        kind_ = listing.entries[entry].kind;
    }
    Branch &ownBranch();
    void clearChildren();
    static void discard(ShellTreeNode *child);

    ShellTreeNode *parent_ = nullptr;
    std::unique_ptr<Branch> branch_;
    std::uint32_t entry_ = 0; // this node's entry in the parent's listing
    int row_ = 0;
    // The entry's kind, kept here too: a view asks for it on every row it lays out, and the
    // listing's entries, in the folder's order and not the rows', miss the cache row after row.
    shell::ItemKind kind_ = shell::ItemKind::FileSystem;
    bool inBlock_ = false;
    bool isDesktop_ = false;
    bool childrenRead_ = false;
    bool mayHaveChildren_ = true;
    bool probed_ = false;
};

// What the view hears of every change to the nodes. Removed nodes are still there when
// nodesAboutToBeRemoved comes and gone at nodesRemoved.
class ShellTreeListener
{
public:
    virtual ~ShellTreeListener() = default;
    virtual void nodesAboutToBeInserted(ShellTreeNode *parent, int first, int last) = 0;
    virtual void nodesInserted(ShellTreeNode *parent, int first, int last) = 0;
    virtual void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) = 0;
    virtual void nodesRemoved(ShellTreeNode *parent, int first, int last) = 0;
    // The children keep their nodes but change their rows (a reordering or a move).
    virtual void childrenAboutToBeReordered(ShellTreeNode *parent) = 0;
    virtual void childrenReordered(ShellTreeNode *parent) = 0;
    // The node shows another name or icon.
    virtual void nodeChanged(ShellTreeNode *node) = 0;
    // Whether these nodes have sub-folders turned out otherwise than their expand buttons
    // promised: the buttons go, or come back.
    virtual void expandButtonsChanged(const std::vector<ShellTreeNode *> &nodes) = 0;
};

class ShellTreeNodes
{
public:
    ShellTreeNodes();
    ~ShellTreeNodes();
    ShellTreeNodes(const ShellTreeNodes &) = delete;
    ShellTreeNodes &operator=(const ShellTreeNodes &) = delete;

    void setListener(ShellTreeListener *listener) { listener_ = listener; }

    // The desktop's node, made once; null before.
    void createDesktop();
    ShellTreeNode *desktop() const;
    // The node under which the desktop hangs (the view's invisible root).
    ShellTreeNode *top() const { return top_.get(); }

    shell::ItemIdList itemIdList(const ShellTreeNode *node) const;
    // The node's text: "Desktop" for the desktop, a file's own name made readable, the
    // namespace's display name for the others (UTF-8).
    std::string displayName(const ShellTreeNode *node) const;
    // Whether the node's item may take a new name.
    bool canRename(const ShellTreeNode *node) const;

    // Reads a node's children unless they have been read already: on a worker, waiting for it
    // up to the read wait. True when they are read by the return; else they come later, and
    // onReadIn tells. A folder that cannot be read is read with nothing in it.
    bool readChildren(ShellTreeNode *node);
    // Starts reading these folders at once, each on a worker of its own, for the reads of a
    // navigation that follow: a read of a node whose folder is among them takes its children from
    // here instead of listing the folder then. Call dropReadAhead() when the navigation is over:
    // a listing kept longer would go stale (reads of nodes that are there stay).
    void readAhead(const std::vector<shell::ItemIdList> &folders);
    void dropReadAhead();
    // Runs on the GUI thread when a read or re-read that went on past the read wait is in:
    // the node whose children came or changed.
    std::function<void(ShellTreeNode *node)> onReadIn;
    // How long a read or a re-read waits on the GUI thread before its answer comes later
    // (treeReadWaitMs() at first; negative: no limit, for tests that read synchronously).
    void setReadWait(int ms) { readWait_ = ms; }
    // What lists a folder's sub-folders (the namespace by default); tests put in one they can hold.
    using Reader = std::function<bool(const shell::ItemIdList &folder, shell::FolderListing &out)>;
    void setReader(Reader reader) { reader_ = std::move(reader); }
    // What tells a listed link's kind; tests put in one they can hold.
    void setKindAsk(EntrySettler::Ask ask) { settler_->setAsk(std::move(ask)); }
    // Whether a read, re-read or a question about a listed kind is still out (for tests).
    bool readsPending() const;
    // Whether a re-read is still out.
    bool rereadsPending() const;

    // The child of a read node that stands for one step of an identifier; null if none.
    ShellTreeNode *findChild(const ShellTreeNode *parent, const shell::ItemStep &step) const;
    // The node of a folder among the nodes read so far; null where the way is not read.
    ShellTreeNode *loadedNodeFor(const shell::ItemIdList &folder) const;

    // Reads a branch again (RereadPlan): rows of items that are gone go, new items come in,
    // rows that stay keep their nodes. Below the branch, expanded nodes and the nodes on the way
    // to the open node are read again too; the children of the others are dropped, to be read
    // afresh when they are next expanded. A branch whose children were never read stays so,
    // but is asked again whether it has sub-folders at all. Each folder is listed on a worker,
    // waited for up to the read wait (all of them together); true when every one is merged by
    // the return, else the others merge as they come, each told through onReadIn. A link that
    // stays keeps its node as it was, unasked.
    using ExpandedTest = std::function<bool(const ShellTreeNode *)>;
    bool reread(ShellTreeNode *branch, const ExpandedTest &isExpanded);

    // The node that shows its "open" icon (the tree's selected node).
    void setOpenNode(ShellTreeNode *node);
    ShellTreeNode *openNode() const { return open_; }

    // Gives a node's item a new name through the shell; on success the node takes it and moves
    // to its sorted place (keeping its children). Returns the new identifier, or throws
    // Exception with the shell's reason.
    shell::ItemIdList rename(ShellTreeNode *node, const std::string &newName);

    // The view shows these rows: worth knowing whether they have sub-folders at all.
    void nodesShown(const std::vector<ShellTreeNode *> &nodes);
    // Whether sub-folder questions are out on the worker (for tests that wait for the answers).
    bool probesPending() const { return !probeBatches_.empty() || !probeQueue_.empty(); }

private:
    static void renumber(std::vector<ShellTreeNode *> &children, std::size_t from);
    // Lists a folder's sub-folders, sorts them and makes their nodes, all but their parent: a
    // read's children. Plain work on memory of its own, which a reader thread does as well as
    // this one. A folder that cannot be read has no children.
    static std::unique_ptr<ShellTreeNode::Branch> readBranch(const Reader &reader, EntrySettler &settler,
                                                             const shell::ItemIdList &folder);
    static std::vector<std::string> childKeys(const ShellTreeNode *node);
    struct ReadJob;
    std::shared_ptr<ReadJob> post(const shell::ItemIdList &folder, bool again);
    static bool waitFor(ReadJob &job, int ms);
    void readArrived(const std::shared_ptr<ReadJob> &job);
    bool applyRead(const std::shared_ptr<ReadJob> &job);
    void install(ShellTreeNode *node, std::unique_ptr<ShellTreeNode::Branch> branch);
    void collectRereads(ShellTreeNode *node, std::vector<ShellTreeNode *> &out) const;
    void merge(ShellTreeNode *node, shell::FolderListing &&listing, EntrySettler::Settling &&inFlight);
    void startSettling(ShellTreeNode *node, EntrySettler::Settling &&inFlight);
    void settled(const shell::ItemIdList &folder, std::uint64_t ticket, std::vector<EntrySettler::Answer> &&answers);
    void insertSorted(ShellTreeNode *parent, std::uint32_t entry);
    bool holdsOpenNode(const ShellTreeNode *node) const;
    void dropChildren(ShellTreeNode *node);
    void forgetOpenNodeWithin(const ShellTreeNode *gone);
    void moveToSortedPlace(ShellTreeNode *node);
    void startProbes();
    void applyProbes(std::uint64_t batch, const std::vector<bool> &hasSubFolders);

    // Reads out on the workers or in and waiting for their node (read ahead), oldest first.
    std::vector<std::shared_ptr<ReadJob>> reads_;
    Reader reader_;
    int readWait_;
    bool readsInline_; // treeReadsOnGuiThread()
    ExpandedTest isExpanded_;
    std::uint64_t nextTicket_ = 0;

    std::unique_ptr<ShellTreeNode> top_; // holds the desktop as its only child
    ShellTreeListener *listener_ = nullptr;
    ShellTreeNode *open_ = nullptr;

    // Sub-folder questions: nodes waiting to be asked about, and batches out on the worker. A
    // node may go away or take another name from the moment it is queued: then answers find
    // their nodes again by identifier, a walk down from the desktop that costs a search of every
    // folder on the way, and nothing touches the nodes queued. Until then the batch's own nodes
    // take them. The identifiers are taken when the nodes are queued, while the nodes are sure
    // to be there.
    struct QueuedProbe {
        ShellTreeNode *node;
        shell::ItemIdList folder;
    };
    std::vector<QueuedProbe> probeQueue_;
    std::uint64_t probeQueueSince_ = 0; // nodesChanged_ when the first node now queued came
    bool probesPosted_ = false;
    struct ProbeBatch {
        std::uint64_t id;
        std::vector<shell::ItemIdList> folders;
        std::vector<ShellTreeNode *> nodes;
        std::uint64_t nodesChangedBefore; // nodesChanged_ when its first node was queued
    };
    std::vector<ProbeBatch> probeBatches_;
    std::uint64_t nodesChanged_ = 0; // counts removals and renames of nodes
    std::uint64_t nextBatch_ = 0;
    Lifetime lifetime_;
    // The sub-folder questions, one after another; one stuck on a hung folder is let go with the
    // nodes, never waited for.
    TaskRunner worker_;
    // The reads, one thread each up to a few: one stuck on a hung folder holds up no other.
    static constexpr int kMaxReaders = 4;
    TaskRunner readers_;
    // Shared with the reads on the workers, which may outlive the nodes.
    std::shared_ptr<EntrySettler> settler_ = std::make_shared<EntrySettler>();
};

} // namespace framework
