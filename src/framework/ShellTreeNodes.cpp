#include "framework/ShellTreeNodes.h"

#include "framework/Exception.h"
#include "framework/ReadWait.h"
#include "framework/ShellTreeMerge.h"
#include "framework/TApplication.h"
#include "shell/FileOperations.h"
#include "shell/NaturalCompare.h"
#include "shell/SortedFolder.h"
#include "shell/VisibleControls.h"
#include "system/MemoryPages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace framework {

using Node = ShellTreeNode;

namespace {

// A listed entry that stands for a node: a folder whose kind is known.
bool isSettledFolder(std::uint8_t flags)
{
    return (flags & shell::IsFolder) && !(flags & shell::IsUnsettled);
}

} // namespace

const std::vector<Node *> ShellTreeNode::kNoChildren;

// The result is a view, not a copy: use it before the parent's listing is changed by a rename or
// replaced by a reread.
std::string_view ShellTreeNode::rawName() const
{
    return isDesktop_ ? std::string_view() : parent_->branch_->listing.name(entry_);
}

// Must be put together just as rereadNode does for new entries, one kind byte and then the
// listing's key, because planReread matches the two as plain strings.
std::string ShellTreeNode::key() const
{
    if (isDesktop_)
        return {};
    std::string key(1, static_cast<char>(kind()));
    key.append(parent_->branch_->listing.key(entry_));
    return key;
}

// A node that was read and found empty has no branch, so code that is about to add children comes
// through here.
ShellTreeNode::Branch &ShellTreeNode::ownBranch()
{
    if (!branch_)
        branch_ = std::make_unique<Branch>();
    return *branch_;
}

// Gets the memory for all nodes of a folder in one piece, has its pages populated and then
// constructs the nodes in place.
ShellTreeNode::Block::Block(std::size_t count)
{
    const std::size_t bytes = count * sizeof(Node);
    void *memory = ::operator new(bytes);
    sys::populatePages(memory, bytes);
    nodes_ = static_cast<Node *>(memory);
    std::uninitialized_default_construct_n(nodes_, count); // Node's constructor cannot throw
    count_ = count;
}

// The memory came from a plain operator new, so the nodes are destroyed by hand before it is
// released. A block without memory has nothing to do.
ShellTreeNode::Block::~Block()
{
    if (!nodes_)
        return;
    std::destroy_n(nodes_, count_);
    ::operator delete(nodes_);
}

void ShellTreeNode::clearChildren()
{
    if (!branch_)
        return;
    // Only nodes allocated singly are deleted here. Those in the block belong to it and go with
    // the branch, which must be released last because it also holds the list being walked.
    for (Node *child : branch_->children) {
        if (!child->inBlock_)
            delete child;
    }
    branch_.reset();
}

void ShellTreeNode::discard(Node *child)
{
    // A child that is taken out: its own branch goes now; a block slot stays until the block goes.
    if (child->inBlock_)
        child->clearChildren();
    else
        delete child;
}

// Callers pass the first position that changed; rows before it are taken to be right already.
void ShellTreeNodes::renumber(std::vector<Node *> &children, std::size_t from)
{
    for (std::size_t i = from; i < children.size(); ++i)
        children[i]->row_ = static_cast<int>(i);
}

std::vector<std::string> ShellTreeNodes::childKeys(const Node *node)
{
    std::vector<std::string> keys;
    keys.reserve(node->children().size());
    for (const Node *child : node->children())
        keys.push_back(child->key());
    return keys;
}

ShellTreeNodes::ShellTreeNodes()
    : reader_([](const shell::ItemIdList &folder, shell::FolderListing &out) {
        return shell::Namespace::list(folder, shell::ListWhat::FoldersOnly, out);
    })
    , readWait_(treeReadWaitMs())
    , readsInline_(treeReadsOnGuiThread())
    , top_(std::make_unique<Node>())
    , readers_(kMaxReaders)
{
    top_->childrenRead_ = true;
}

ShellTreeNodes::~ShellTreeNodes() = default;

void ShellTreeNodes::createDesktop()
{
    if (!top_->children().empty())
        return;
    auto *desktop = new Node;
    desktop->parent_ = top_.get();
    desktop->isDesktop_ = true;
    if (listener_)
        listener_->nodesAboutToBeInserted(top_.get(), 0, 0);
    // Sits between the two notices, as with every insertion here: at the first the listener still
    // sees the old children, at the second the new ones.
    top_->ownBranch().children.push_back(desktop);
    if (listener_)
        listener_->nodesInserted(top_.get(), 0, 0);
}

Node *ShellTreeNodes::desktop() const
{
    return top_->children().empty() ? nullptr : top_->children().front();
}

// Collects the steps from the node upwards and applies them from the top down. The desktop adds no
// step, so it and a null node both give the empty identifier.
shell::ItemIdList ShellTreeNodes::itemIdList(const Node *node) const
{
    std::vector<const Node *> chain;
    for (; node && node != top_.get() && !node->isDesktop_; node = node->parent_)
        chain.push_back(node);
    shell::ItemIdList id;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        id = id.child((*it)->kind(), (*it)->rawName());
    return id;
}

std::string ShellTreeNodes::displayName(const Node *node) const
{
    if (!node || node == top_.get())
        return {};
    if (node->isDesktop_)
        return shell::Namespace::displayName(shell::ItemIdList());
    // Asked for every row a view paints: the parent's identifier, a walk up the whole path, is
    // built only for the items that need it.
    return shell::Namespace::displayName(node->parent_->branch_->listing, node->entry_,
                                         [this, node] { return itemIdList(node->parent_); });
}

bool ShellTreeNodes::canRename(const Node *node) const
{
    return node && !node->isDesktop_ && node != top_.get() && shell::FileOperations::isMovable(itemIdList(node));
}

struct ShellTreeNodes::ReadJob {
    shell::ItemIdList folder;
    bool again = false; // a re-read, merged into the children there are
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool answered = false; // its posted answer ran (GUI thread only); a done read is in only then
    std::unique_ptr<Node::Branch> branch; // a first read's children
    shell::FolderListing listing;         // a re-read's listing
    EntrySettler::Settling settling;      // a re-read's kinds still being asked
};

bool ShellTreeNodes::readChildren(Node *node)
{
    if (!node || node == top_.get() || node->childrenRead_)
        return true;
    const shell::ItemIdList folder = itemIdList(node);
    const auto out = std::find_if(reads_.begin(), reads_.end(),
                                  [&folder](const auto &job) { return !job->again && job->folder == folder; });
    const std::shared_ptr<ReadJob> job = out != reads_.end() ? *out : post(folder, false);
    if (!waitFor(*job, readWait_))
        return false;
    applyRead(job);
    return node->childrenRead_;
}

void ShellTreeNodes::readAhead(const std::vector<shell::ItemIdList> &folders)
{
    for (const shell::ItemIdList &folder : folders) {
        const bool asked = std::any_of(reads_.begin(), reads_.end(),
                                       [&folder](const auto &job) { return !job->again && job->folder == folder; });
        if (!asked)
            post(folder, false);
    }
}

void ShellTreeNodes::dropReadAhead()
{
    // Reads of nodes that are there stay: a node being expanded waits for its own.
    std::erase_if(reads_, [this](const std::shared_ptr<ReadJob> &job) {
        if (job->again)
            return false;
        const Node *node = loadedNodeFor(job->folder);
        return !node || node->childrenRead_;
    });
}

bool ShellTreeNodes::readsPending() const
{
    const auto unsettledBelow = [](const auto &self, const Node *node) -> bool {
        if (node->branch_ && node->branch_->unsettled != 0)
            return true;
        for (const Node *child : node->children()) {
            if (self(self, child))
                return true;
        }
        return false;
    };
    // A read the worker has done is still out until its posted answer has merged it: a caller
    // that sees none pending looks for the nodes it brought.
    const bool waiting = std::any_of(reads_.begin(), reads_.end(), [this](const std::shared_ptr<ReadJob> &job) {
        if (!readsInline_ && !job->answered)
            return true;
        const std::lock_guard hold(job->mutex);
        return !job->done;
    });
    return waiting || unsettledBelow(unsettledBelow, top_.get());
}

bool ShellTreeNodes::rereadsPending() const
{
    return std::any_of(reads_.begin(), reads_.end(), [](const std::shared_ptr<ReadJob> &job) { return job->again; });
}

std::shared_ptr<ShellTreeNodes::ReadJob> ShellTreeNodes::post(const shell::ItemIdList &folder, bool again)
{
    if (again) // a newer listing makes an older one that is still out worth nothing
        std::erase_if(reads_, [&folder](const auto &job) { return job->again && job->folder == folder; });
    auto job = std::make_shared<ReadJob>();
    job->folder = folder;
    job->again = again;
    reads_.push_back(job);
    auto read = [this, job, reader = reader_, settler = settler_, token = lifetime_.token(), inline_ = readsInline_] {
        std::unique_ptr<Node::Branch> branch;
        shell::FolderListing listing;
        EntrySettler::Settling settling;
        try {
            if (job->again) {
                reader(job->folder, listing);
                settling = settler->settleWithin(job->folder, listing, EntrySettler::kReaderWait);
            } else {
                branch = readBranch(reader, *settler, job->folder);
            }
        } catch (...) { // out of memory: the folder reads as empty
            listing.clear();
            branch = std::make_unique<Node::Branch>();
        }
        {
            const std::lock_guard hold(job->mutex);
            job->branch = std::move(branch);
            job->listing = std::move(listing);
            job->settling = std::move(settling);
            job->done = true;
        }
        job->doneChanged.notify_all();
        if (!inline_) // a read done in place is taken by whoever asked for it
            answerOnGuiThread(token, [this, job] { readArrived(job); });
    };
    if (readsInline_)
        read();
    else
        readers_.post(std::move(read));
    return job;
}

bool ShellTreeNodes::waitFor(ReadJob &job, int ms)
{
    std::unique_lock hold(job.mutex);
    const auto done = [&job] { return job.done; };
    if (ms < 0)
        job.doneChanged.wait(hold, done);
    else
        job.doneChanged.wait_for(hold, std::chrono::milliseconds(ms), done);
    return job.done;
}

void ShellTreeNodes::readArrived(const std::shared_ptr<ReadJob> &job)
{
    job->answered = true;
    if (applyRead(job) && onReadIn) {
        if (Node *node = loadedNodeFor(job->folder))
            onReadIn(node);
    }
}

bool ShellTreeNodes::applyRead(const std::shared_ptr<ReadJob> &job)
{
    const auto out = std::find(reads_.begin(), reads_.end(), job);
    if (out == reads_.end())
        return false; // taken already, or no longer wanted
    Node *node = loadedNodeFor(job->folder);
    if (!job->again && !node)
        return false; // read ahead: it waits for its node
    reads_.erase(out);
    if (!node)
        return false;
    const std::lock_guard hold(job->mutex);
    if (!job->again) {
        if (node->childrenRead_ || !job->branch)
            return false;
        install(node, std::move(job->branch));
        return true;
    }
    if (!node->childrenRead_)
        return false; // dropped since: it is read afresh when next expanded
    merge(node, std::move(job->listing), std::move(job->settling));
    return true;
}

std::unique_ptr<Node::Branch> ShellTreeNodes::readBranch(const Reader &reader, EntrySettler &settler,
                                                        const shell::ItemIdList &folder)
{
    auto branch = std::make_unique<Node::Branch>();
    reader(folder, branch->listing); // unreadable: none
    // Links that answer at once take their places now; the others come in later.
    branch->settling = settler.settleWithin(folder, branch->listing, EntrySettler::kReaderWait);
    std::vector<std::uint32_t> order = shell::sortedOrder(branch->listing);
    // Entries of unknown kind wait for their answers apart (startSettling); links that turned out
    // to lead to no folder are no nodes.
    std::erase_if(order, [&](std::uint32_t entry) { return !isSettledFolder(branch->listing.entries[entry].flags); });
    const std::size_t count = order.size();
    if (count == 0)
        return branch;
    branch->block = Node::Block(count);
    sys::resizeMappedIn(branch->children, count);
    for (std::size_t row = 0; row < count; ++row) {
        Node *child = &branch->block[row];
        child->setEntry(order[row], branch->listing);
        child->row_ = static_cast<int>(row);
        child->inBlock_ = true;
        branch->children[row] = child;
    }
    return branch;
}

void ShellTreeNodes::install(Node *node, std::unique_ptr<Node::Branch> branch)
{
    node->childrenRead_ = true;
    const std::size_t count = branch->children.size();
    node->mayHaveChildren_ = count != 0;
    if (count != 0 && listener_)
        listener_->nodesAboutToBeInserted(node, 0, static_cast<int>(count) - 1);
    for (Node *child : branch->children)
        child->parent_ = node;
    EntrySettler::Settling inFlight = std::move(branch->settling);
    node->branch_ = std::move(branch);
    if (count != 0 && listener_)
        listener_->nodesInserted(node, 0, static_cast<int>(count) - 1);
    startSettling(node, std::move(inFlight));
}

void ShellTreeNodes::startSettling(Node *node, EntrySettler::Settling &&inFlight)
{
    Node::Branch &branch = *node->branch_;
    branch.settling = {};
    branch.ticket = ++nextTicket_;
    branch.unsettled = static_cast<std::size_t>(
        std::count_if(branch.listing.entries.begin(), branch.listing.entries.end(),
                      [](const shell::FolderListing::Entry &entry) { return entry.flags & shell::IsUnsettled; }));
    if (branch.unsettled == 0)
        return;
    shell::ItemIdList folder = itemIdList(node);
    auto onAnswers = [this, folder, ticket = branch.ticket](std::vector<EntrySettler::Answer> &&answers) {
        settled(folder, ticket, std::move(answers));
    };
    if (inFlight.active()) {
        EntrySettler::adopt(inFlight, lifetime_.token(), std::move(onAnswers));
        branch.settling = std::move(inFlight);
    } else {
        branch.settling = settler_->settle(folder, branch.listing, lifetime_.token(), std::move(onAnswers));
    }
}

void ShellTreeNodes::settled(const shell::ItemIdList &folder, std::uint64_t ticket,
                             std::vector<EntrySettler::Answer> &&answers)
{
    Node *node = loadedNodeFor(folder);
    if (!node || !node->childrenRead_ || !node->branch_ || node->branch_->ticket != ticket)
        return; // read again or gone since: that listing's own questions count
    Node::Branch &branch = *node->branch_;
    const bool hadButton = node->hasChildren();
    for (const EntrySettler::Answer &answer : answers) {
        if (answer.entry >= branch.listing.entries.size())
            continue;
        shell::FolderListing::Entry &entry = branch.listing.entries[answer.entry];
        if (!(entry.flags & shell::IsUnsettled))
            continue;
        entry.flags = answer.flags;
        --branch.unsettled;
        if (answer.flags & shell::IsFolder)
            insertSorted(node, answer.entry);
    }
    if (hadButton && !node->hasChildren() && listener_)
        listener_->expandButtonsChanged({node});
}

void ShellTreeNodes::insertSorted(Node *parent, std::uint32_t entry)
{
    auto &kids = parent->branch_->children;
    const shell::FolderListing &listing = parent->branch_->listing;
    std::size_t to = kids.size();
    for (std::size_t r = 0; r < kids.size(); ++r) {
        const Node *sibling = kids[r];
        if (sibling->flags() & shell::IsShellOrdered)
            continue;
        if (shell::naturalCompare(listing.label(entry), listing.label(sibling->entry_)) < 0) {
            to = r;
            break;
        }
    }
    const int row = static_cast<int>(to);
    if (listener_)
        listener_->nodesAboutToBeInserted(parent, row, row);
    auto *child = new Node;
    child->parent_ = parent;
    child->setEntry(entry, listing);
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(to), child);
    renumber(kids, to);
    parent->mayHaveChildren_ = true;
    if (listener_)
        listener_->nodesInserted(parent, row, row);
}

Node *ShellTreeNodes::findChild(const Node *parent, const shell::ItemStep &step) const
{
    if (!parent)
        return nullptr;
    // Kind and raw name are compared first, which needs nothing beyond the listing already held.
    // The second pass has to build the parent's identifier and ask for a key.
    for (Node *child : parent->children()) {
        if (child->kind() == step.kind && child->rawName() == step.name)
            return child;
    }
    // The same item may come with other data than the folder listed (on Windows its times), so
    // the folder's key for it decides; where the key is the name this finds nothing new.
    if (parent->children().empty())
        return nullptr;
    const std::string key = shell::Namespace::entryKey(itemIdList(parent).child(step.kind, step.name));
    const shell::FolderListing &listing = parent->branch_->listing;
    for (Node *child : parent->children()) {
        if (child->kind() == step.kind && listing.key(child->entry_) == key)
            return child;
    }
    return nullptr;
}

// Follows the steps through nodes already in memory and never lists a folder. It gives null as
// soon as a step lies below an unread node, and the desktop for an empty identifier.
Node *ShellTreeNodes::loadedNodeFor(const shell::ItemIdList &folder) const
{
    Node *node = desktop();
    for (const shell::ItemStep &step : folder.steps()) {
        if (!node || !node->childrenRead_)
            return nullptr;
        node = findChild(node, step);
    }
    return node;
}

bool ShellTreeNodes::reread(Node *branch, const ExpandedTest &isExpanded)
{
    if (!branch || branch == top_.get())
        return true;
    isExpanded_ = isExpanded;
    ++nodesChanged_;
    if (!branch->childrenRead_) {
        // Nothing below it to merge, but the folder changed: an earlier answer that it has no
        // sub-folders may be out of date, and without its expand button the tree could never
        // reach one that came.
        if (!branch->isDesktop_) {
            branch->probed_ = false;
            nodesShown({branch});
        }
        return true;
    }
    std::vector<Node *> nodes;
    collectRereads(branch, nodes);
    std::vector<std::shared_ptr<ReadJob>> jobs;
    jobs.reserve(nodes.size());
    for (Node *node : nodes)
        jobs.push_back(post(itemIdList(node), true));
    // One wait for all of them: they are read side by side. A parent merges before its children,
    // so a child that went with its folder finds its answer dropped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(readWait_, 0));
    bool all = true;
    for (const std::shared_ptr<ReadJob> &job : jobs) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!waitFor(*job, readWait_ < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(left.count(), 0)))) {
            all = false;
            continue;
        }
        applyRead(job);
    }
    return all;
}

bool ShellTreeNodes::holdsOpenNode(const Node *node) const
{
    for (const Node *n = open_; n; n = n->parent_) {
        if (n == node)
            return true;
    }
    return false;
}

void ShellTreeNodes::collectRereads(Node *node, std::vector<Node *> &out) const
{
    out.push_back(node);
    for (Node *child : node->children()) {
        if (child->childrenRead_ && (holdsOpenNode(child) || (isExpanded_ && isExpanded_(child))))
            collectRereads(child, out);
    }
}

void ShellTreeNodes::merge(Node *node, shell::FolderListing &&listing, EntrySettler::Settling &&inFlight)
{
    ++nodesChanged_;
    // A link that stays keeps its node as it was: asking again would wait on its target.
    if (node->branch_) {
        std::vector<std::string> kept = childKeys(node);
        std::sort(kept.begin(), kept.end());
        std::string key;
        for (std::size_t i = 0; i < listing.size(); ++i) {
            shell::FolderListing::Entry &entry = listing.entries[i];
            if (!(entry.flags & shell::IsUnsettled))
                continue;
            key.assign(1, static_cast<char>(entry.kind));
            key.append(listing.key(i));
            if (std::binary_search(kept.begin(), kept.end(), key))
                entry.flags = static_cast<std::uint8_t>((entry.flags & ~shell::IsUnsettled) | shell::IsFolder);
        }
    }
    std::vector<std::uint32_t> order = shell::sortedOrder(listing);
    std::erase_if(order, [&](std::uint32_t entry) { return !isSettledFolder(listing.entries[entry].flags); });
    std::vector<std::string> newKeys;
    newKeys.reserve(order.size());
    for (const std::uint32_t entry : order) {
        std::string key(1, static_cast<char>(listing.entries[entry].kind));
        key.append(listing.key(entry));
        newKeys.push_back(std::move(key));
    }
    const RereadPlan plan = planReread(childKeys(node), newKeys);

    auto &kids = node->ownBranch().children;
    for (const RereadPlan::Run &run : plan.removals) {
        if (listener_)
            listener_->nodesAboutToBeRemoved(node, run.first, run.last);
        for (int i = run.first; i <= run.last; ++i) {
            forgetOpenNodeWithin(kids[static_cast<std::size_t>(i)]);
            Node::discard(kids[static_cast<std::size_t>(i)]);
        }
        kids.erase(kids.begin() + run.first, kids.begin() + run.last + 1);
        renumber(kids, static_cast<std::size_t>(run.first));
        if (listener_)
            listener_->nodesRemoved(node, run.first, run.last);
    }

    // The children that stay now take their names from the new listing.
    for (std::size_t i = 0; i < kids.size(); ++i)
        kids[i]->setEntry(order[plan.survivorPlaces[i]], listing);
    node->branch_->listing = std::move(listing);

    // They keep their order unless the namespace reordered its own items.
    if (plan.reordered) {
        if (listener_)
            listener_->childrenAboutToBeReordered(node);
        std::vector<std::pair<std::size_t, Node *>> byPlace;
        for (std::size_t i = 0; i < kids.size(); ++i)
            byPlace.emplace_back(plan.survivorPlaces[i], kids[i]);
        std::sort(byPlace.begin(), byPlace.end());
        for (std::size_t i = 0; i < kids.size(); ++i)
            kids[i] = byPlace[i].second;
        renumber(kids, 0);
        if (listener_)
            listener_->childrenReordered(node);
    }

    for (const RereadPlan::Insertion &run : plan.insertions) {
        const int count = static_cast<int>(run.newLast - run.newFirst + 1);
        if (listener_)
            listener_->nodesAboutToBeInserted(node, run.row, run.row + count - 1);
        std::vector<Node *> added;
        added.reserve(static_cast<std::size_t>(count));
        for (std::size_t k = run.newFirst; k <= run.newLast; ++k) {
            auto *child = new Node;
            child->parent_ = node;
            child->setEntry(order[k], node->branch_->listing);
            added.push_back(child);
        }
        kids.insert(kids.begin() + run.row, added.begin(), added.end());
        renumber(kids, static_cast<std::size_t>(run.row));
        if (listener_)
            listener_->nodesInserted(node, run.row, run.row + count - 1);
    }
    node->mayHaveChildren_ = !kids.empty();
    startSettling(node, std::move(inFlight));
    if (kids.empty()) {
        if (node->branch_->unsettled == 0)
            node->clearChildren(); // nothing refers to the old block any more
        return;
    }

    // Below the branch: expanded nodes and those on the way to the open node are read again by
    // reads of their own (reread); the others forget their children.
    for (Node *child : kids) {
        if (child->childrenRead_ && !holdsOpenNode(child) && !(isExpanded_ && isExpanded_(child)))
            dropChildren(child);
    }
}

void ShellTreeNodes::forgetOpenNodeWithin(const Node *gone)
{
    // The open node goes with its folder; nothing may hear of it again.
    for (const Node *n = open_; n; n = n->parent_) {
        if (n == gone) {
            open_ = nullptr;
            return;
        }
    }
}

void ShellTreeNodes::dropChildren(Node *node)
{
    // The children are about to be deleted, so pointers kept in waiting probe batches must no
    // longer be followed.
    ++nodesChanged_;
    for (Node *child : node->children())
        forgetOpenNodeWithin(child);
    if (!node->children().empty()) {
        const int last = static_cast<int>(node->children().size()) - 1;
        if (listener_)
            listener_->nodesAboutToBeRemoved(node, 0, last);
        node->clearChildren();
        if (listener_)
            listener_->nodesRemoved(node, 0, last);
    }
    // Also frees a branch that has no children, which the block above passes over; after a removal
    // it finds nothing left to do.
    node->clearChildren();
    node->childrenRead_ = false;
    node->mayHaveChildren_ = true;
    // Lets nodesShown ask again whether there are sub-folders, since mayHaveChildren_ is back to a
    // mere guess.
    node->probed_ = false;
}

void ShellTreeNodes::setOpenNode(Node *node)
{
    if (node == open_)
        return;
    Node *previous = open_;
    // Changed before the notices, so a listener that asks which node is open while handling either
    // one gets the new answer.
    open_ = node;
    if (!listener_)
        return;
    if (previous)
        listener_->nodeChanged(previous);
    if (node)
        listener_->nodeChanged(node);
}

shell::ItemIdList ShellTreeNodes::rename(Node *node, const std::string &newName)
{
    const shell::ItemIdList oldId = itemIdList(node);
    const shell::OperationResult result = shell::FileOperations::rename(oldId, newName);
    if (!result.ok)
        throw Exception(result.error);
    ++nodesChanged_;
    // The new name goes into the parent's listing, where the node's name lives.
    const shell::ItemStep step = result.newItem.isDesktop() ? shell::ItemStep{node->kind(), newName} : result.newItem.last();
    shell::FolderListing &listing = node->parent_->branch_->listing;
    shell::FolderListing::Entry &entry = listing.entries[node->entry_];
    entry.nameOffset = static_cast<std::uint32_t>(listing.names.size());
    entry.nameLength = static_cast<std::uint32_t>(step.name.size());
    entry.kind = step.kind;
    node->kind_ = step.kind;
    listing.names.append(step.name);
    listing.names.push_back('\0');
    // Where the listing carries labels (the shell's display names), the node shows and sorts by
    // the renamed item's own; its old one would stay on screen otherwise.
    if (node->entry_ < listing.labelSpans.size()) {
        // The listing keeps the shell's label itself; it is escaped only when shown.
        std::string label = result.newItem.isDesktop() ? std::string()
                                                       : shell::fromShownName(shell::Namespace::displayName(result.newItem));
        if (label.empty())
            label = newName;
        listing.labelSpans[node->entry_] = {static_cast<std::uint32_t>(listing.labels.size()),
                                            static_cast<std::uint32_t>(label.size())};
        listing.labels.append(label);
        listing.labels.push_back('\0');
    }
    if (node->entry_ < listing.keySpans.size()) {
        const std::string key = shell::Namespace::entryKey(result.newItem);
        listing.keySpans[node->entry_] = {static_cast<std::uint32_t>(listing.keys.size()),
                                          static_cast<std::uint32_t>(key.size())};
        listing.keys.append(key);
        listing.keys.push_back('\0');
    }
    if (listener_)
        listener_->nodeChanged(node);
    moveToSortedPlace(node);
    return itemIdList(node);
}

void ShellTreeNodes::moveToSortedPlace(Node *node)
{
    Node *parent = node->parent_;
    auto &kids = parent->branch_->children;
    const shell::FolderListing &listing = parent->branch_->listing;
    // Among the items of its own group (not the namespace's own items), by the shown order.
    std::size_t to = kids.size();
    for (std::size_t r = 0; r < kids.size(); ++r) {
        const Node *sibling = kids[r];
        if (sibling == node || (sibling->flags() & shell::IsShellOrdered))
            continue;
        // The first sibling with a greater label marks the place. If there is none, to stays at
        // the end of the list.
        if (shell::naturalCompare(listing.label(node->entry_), listing.label(sibling->entry_)) < 0) {
            to = r;
            break;
        }
    }
    const auto from = static_cast<std::size_t>(node->row_);
    if (to == from || to == from + 1)
        return;
    if (listener_)
        listener_->childrenAboutToBeReordered(parent);
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(from));
    // Taking the node out shifts the rows behind it. From row 1 to before row 4 it lands at 3;
    // from row 4 to before row 1 it lands at 1.
    const std::size_t at = to > from ? to - 1 : to;
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), node);
    renumber(kids, std::min(from, at));
    if (listener_)
        listener_->childrenReordered(parent);
}

void ShellTreeNodes::nodesShown(const std::vector<Node *> &nodes)
{
    // The rows on screen are mostly siblings: their parent's identifier is made once.
    const Node *parent = nullptr;
    shell::ItemIdList parentFolder;
    for (Node *node : nodes) {
        if (!node || node->isDesktop_ || node->childrenRead_ || node->probed_)
            continue;
        node->probed_ = true;
        if (probeQueue_.empty())
            probeQueueSince_ = nodesChanged_;
        if (node->parent_ != parent) {
            parent = node->parent_;
            parentFolder = itemIdList(parent);
        }
        probeQueue_.push_back({node, parentFolder.child(node->kind(), node->rawName())});
    }
    if (probeQueue_.empty() || probesPosted_)
        return;
    // Once the paint that showed them is over, all rows it showed go in one batch.
    probesPosted_ = true;
    answerOnGuiThread(lifetime_.token(), [this] { startProbes(); });
}

void ShellTreeNodes::startProbes()
{
    probesPosted_ = false;
    if (probeQueue_.empty())
        return;
    // The queued nodes may have gone since: only their identifiers are used here.
    std::vector<shell::ItemIdList> folders;
    std::vector<Node *> nodes;
    folders.reserve(probeQueue_.size());
    nodes.reserve(probeQueue_.size());
    for (QueuedProbe &queued : probeQueue_) {
        folders.push_back(std::move(queued.folder));
        nodes.push_back(queued.node);
    }
    probeQueue_.clear();
    const std::uint64_t batch = nextBatch_++;
    probeBatches_.push_back({batch, folders, std::move(nodes), probeQueueSince_});
    worker_.post([this, batch, folders = std::move(folders), token = lifetime_.token()] {
        std::vector<bool> answers;
        answers.reserve(folders.size());
        for (const shell::ItemIdList &folder : folders)
            answers.push_back(shell::Namespace::hasSubFolders(folder));
        answerOnGuiThread(token, [this, batch, answers = std::move(answers)] { applyProbes(batch, answers); });
    });
}

// Answers match the folders of the batch by position. A batch is taken off the list before use, so
// its answers are applied once.
void ShellTreeNodes::applyProbes(std::uint64_t batch, const std::vector<bool> &hasSubFolders)
{
    const auto found = std::find_if(probeBatches_.begin(), probeBatches_.end(),
                                    [batch](const auto &entry) { return entry.id == batch; });
    if (found == probeBatches_.end())
        return;
    const ProbeBatch probed = std::move(*found);
    probeBatches_.erase(found);
    const bool sameNodes = probed.nodesChangedBefore == nodesChanged_;
    std::vector<Node *> changedButtons;
    for (std::size_t i = 0; i < probed.folders.size() && i < hasSubFolders.size(); ++i) {
        // If the count was 7 when the batch was queued and is still 7, no node has been removed
        // and the pointers hold. At 8 they may point to deleted nodes, so each folder is looked up
        // from the desktop, and one no longer loaded gives null.
        Node *node = sameNodes ? probed.nodes[i] : loadedNodeFor(probed.folders[i]);
        // A node read in the meantime knows its children for certain, so a late answer must not
        // overrule it. Unchanged answers are left out to spare the listener.
        if (!node || node->childrenRead_ || node->mayHaveChildren_ == hasSubFolders[i])
            continue;
        node->mayHaveChildren_ = hasSubFolders[i];
        changedButtons.push_back(node);
    }
    if (!changedButtons.empty() && listener_)
        listener_->expandButtonsChanged(changedButtons);
}

} // namespace framework
