// A yardstick for the tree navigation benchmark: Qt's own tree view doing the view's part of the
// same navigation, with none of the program's code, file-system calls or threads. The names of
// every level are read and sorted before the clock starts; then the view opens the 20 levels at
// once, selects the deep folder, paints, scrolls it to the top and paints again, as the path
// box's handler has the program's tree do. What this costs is Qt's price for showing those
// rows; the program's navigation costs at least this plus reading the names.
// Prints, in milliseconds: qtview= the whole, and its parts qtlayout= (opening the levels),
// qtselect=, qtpaint= (the first paint) and qtscroll= (scrolling to the top and painting again).
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Node {
    QString name;
    Node *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
};

// The plainest model over the nodes: what any model must answer for a layout and a paint.
class NodeModel : public QAbstractItemModel
{
public:
    NodeModel(Node &top, QIcon folder)
        : top_(top)
        , folder_(std::move(folder))
    {
    }

    QModelIndex indexOf(const Node *node) const
    {
        return node == &top_ ? QModelIndex() : createIndex(node->row, 0, const_cast<Node *>(node));
    }
    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        const Node &node = nodeOf(parent);
        if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= node.children.size())
            return {};
        return createIndex(row, 0, node.children[static_cast<std::size_t>(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        return child.isValid() ? indexOf(nodeOf(child).parent) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.column() > 0 ? 0 : static_cast<int>(nodeOf(parent).children.size());
    }
    int columnCount(const QModelIndex &) const override { return 1; }
    // Every folder may have sub-folders until read, as in the program's tree.
    bool hasChildren(const QModelIndex &) const override { return true; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return nodeOf(index).name;
        if (role == Qt::DecorationRole)
            return folder_;
        return {};
    }

private:
    const Node &nodeOf(const QModelIndex &index) const
    {
        return index.isValid() ? *static_cast<const Node *>(index.internalPointer()) : top_;
    }

    Node &top_;
    QIcon folder_;
};

class TreeView : public QTreeView
{
public:
    void layOutLater() { scheduleDelayedItemsLayout(); }
    void layOutNow() { executeDelayedItemsLayout(); }
};

std::vector<std::string> sortedNames(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.' && entry->d_type == DT_DIR)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <root> <child name on the way> <levels>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const std::string step = argv[2];
    const int levels = std::atoi(argv[3]);

    // The root's children, and those of each folder on the way down but the deep one, as the
    // program's tree lists them; way holds the folders whose children are listed.
    Node top;
    Node *parent = &top;
    std::string folder = argv[1];
    std::vector<Node *> way;
    for (int level = 0; level < levels && parent; ++level) {
        Node *next = nullptr;
        for (const std::string &name : sortedNames(folder)) {
            auto child = std::make_unique<Node>();
            child->name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            child->parent = parent;
            child->row = static_cast<int>(parent->children.size());
            if (name == step)
                next = child.get();
            parent->children.push_back(std::move(child));
        }
        way.push_back(parent);
        parent = next;
        folder += "/" + step;
    }
    const Node *target = parent;
    if (way.size() != static_cast<std::size_t>(levels) || !target) {
        std::fprintf(stderr, "the deep folder was not found under %s\n", argv[1]);
        return 1;
    }

    NodeModel model(top, QIcon::fromTheme(QStringLiteral("folder"),
                                          QApplication::style()->standardIcon(QStyle::SP_DirIcon)));
    TreeView view;
    view.setModel(&model);
    view.setHeaderHidden(true);
    view.setRootIsDecorated(false);
    view.setIndentation(19);
    view.setUniformRowHeights(true);
    view.setAnimated(false);
    view.resize(350, 343);
    view.show();
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // All levels open at once and are laid out once, the cheapest way Qt offers.
    view.layOutLater();
    for (std::size_t level = 1; level < way.size(); ++level)
        view.expand(model.indexOf(way[level]));
    view.layOutNow();
    const double laidOut = elapsed();
    const QModelIndex targetIndex = model.indexOf(target);
    view.selectionModel()->setCurrentIndex(targetIndex, QItemSelectionModel::ClearAndSelect);
    const double selected = elapsed();
    QApplication::processEvents();
    const double painted = elapsed();
    view.scrollTo(targetIndex, QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    const double total = elapsed();

    if (view.indexAt(QPoint(0, 0)) != targetIndex) {
        std::fprintf(stderr, "the deep folder did not come to the top\n");
        return 1;
    }
    std::printf("qtview=%.3f qtlayout=%.3f qtselect=%.3f qtpaint=%.3f qtscroll=%.3f\n", total, laidOut,
                selected - laidOut, painted - selected, total - painted);
    return 0;
}
