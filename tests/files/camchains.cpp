/*
 * Checks the plunges of an interpreted program against the chains its expected cuts form. Cut ends
 * are merged into points by a union-find over an x-sorted sweep, cuts meeting at a point are
 * united into chains, and each chain's shape (branched, open) and depth are gathered from the ends
 * and cuts. The moves are then scanned for descents below zero; each is matched to the nearest end
 * within near and recorded on that end's chain. Chains are reported last, in ascending order of
 * their root cut index.
 */
#include "camchains.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Union-find over indices 0..n-1; each index starts as its own root.
struct Sets
{
    std::vector<int> parent;
    explicit Sets(size_t n)
        : parent(n)
    {
        std::iota(parent.begin(), parent.end(), 0);
    }
    int find(int i)
    {
        // Path halving: each step links i to its grandparent, so later finds walk shorter paths.
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    }
    // No rank is kept: a's root is simply hung under b's.
    void unite(int a, int b) { parent[size_t(find(a))] = find(b); }
};

// One end of a cut, with the index of that cut in cuts.
struct End
{
    double x, y;
    int cut;
};

QString at(double x, double y)
{
    return QStringLiteral("(%1, %2)").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
}

} // namespace

QStringList chainPlungeProblems(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                                double tolerance, double near)
{
    // The ends of the cuts; a drilled point has one.
    std::vector<End> ends;
    // Two lines and a drill give five ends, and each end keeps the index of its cut.
    for (qsizetype c = 0; c < cuts.size(); ++c) {
        const ExpectedCut &cut = cuts.at(c);
        ends.push_back({ cut.x1, cut.y1, int(c) });
        if (cut.kind != ExpectedCut::Drill)
            ends.push_back({ cut.x2, cut.y2, int(c) });
    }
    // Ends less than the tolerance apart in x and y are one point, as the sorter takes them;
    // ends by x, so that each is compared only with those that may be near it.
    std::vector<int> byX(ends.size());
    std::iota(byX.begin(), byX.end(), 0);
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return ends[size_t(a)].x < ends[size_t(b)].x; });
    Sets points(ends.size());
    for (size_t i = 0; i < byX.size(); ++i) {
        const End &a = ends[size_t(byX[i])];
        // Since byX is sorted, the inner scan stops at the first end whose x gap reaches
        // tolerance. Merging is transitive: with tolerance 0.5, ends 0.6 apart join through an end
        // lying between them.
        for (size_t j = i + 1; j < byX.size() && ends[size_t(byX[j])].x - a.x < tolerance; ++j) {
            if (std::fabs(ends[size_t(byX[j])].y - a.y) < tolerance)
                points.unite(byX[i], byX[j]);
        }
    }
    // Cuts that share a point are one chain.
    Sets chains(size_t(cuts.size()));
    QMap<int, int> degree; // ends at each point
    QMap<int, int> pointCut; // a cut with an end at each point
    // The first cut seen at a point is kept for it, and every later end there unites its cut with
    // that one. An arc whose two ends meet gives one point of degree 2.
    for (size_t e = 0; e < ends.size(); ++e) {
        const int p = points.find(int(e));
        ++degree[p];
        if (pointCut.contains(p))
            chains.unite(ends[e].cut, pointCut.value(p));
        else
            pointCut.insert(p, ends[e].cut);
    }
    struct Chain
    {
        int cuts = 0;
        bool branched = false;
        bool open = false;
        bool oneDepth = true;
        double depth = 0;
        QList<int> entries; // the points entered
        QList<bool> again; // each entered where the tool went up just before
    };
    QMap<int, Chain> chainOf;
    for (size_t e = 0; e < ends.size(); ++e) {
        const int cut = ends[e].cut;
        Chain &chain = chainOf[chains.find(cut)];
        // Degree 1 is a free end, 2 a point passed through, and more than 2 a branch.
        const int d = degree.value(points.find(int(e)));
        chain.branched = chain.branched || d > 2;
        chain.open = chain.open || d == 1;
    }
    for (qsizetype c = 0; c < cuts.size(); ++c) {
        Chain &chain = chainOf[chains.find(int(c))];
        // The first cut of a chain fixes its depth; any depth that differs exactly clears
        // oneDepth.
        if (chain.cuts == 0)
            chain.depth = cuts.at(c).depth;
        chain.oneDepth = chain.oneDepth && cuts.at(c).depth == chain.depth;
        ++chain.cuts;
    }

    // The plunges, each with whether it comes down where the tool last went up: a contour
    // broken by the writer, not one entered twice by the order of the cuts.
    QList<Rs274Move> plunges;
    QList<bool> again;
    {
        // Starting at z 0 makes a first move below zero a plunge. upX and upY start as NaN, so
        // hypot gives NaN and a plunge with no rise before it is never marked again.
        double x = 0, y = 0, z = 0;
        double upX = std::nan(""), upY = std::nan("");
        for (const Rs274Move &m : moves) {
            // A rise is recorded at the last position below zero, before the move that leaves it.
            if (z < 0 && m.z >= 0) {
                upX = x;
                upY = y;
            }
            if (z >= 0 && m.z < 0) {
                plunges << m;
                again << (std::hypot(m.x - upX, m.y - upY) <= near);
            }
            x = m.x;
            y = m.y;
            z = m.z;
        }
    }
    QStringList problems;
    for (qsizetype k = 0; k < plunges.size(); ++k) {
        const Rs274Move &entry = plunges.at(k);
        // Only ends within near can win, and with <= the later of equally near ends is taken;
        // ends.size() marks no match.
        size_t best = ends.size();
        double bestDistance = near;
        for (size_t e = 0; e < ends.size(); ++e) {
            const double d = std::hypot(ends[e].x - entry.x, ends[e].y - entry.y);
            if (d <= bestDistance) {
                best = e;
                bestDistance = d;
            }
        }
        if (best == ends.size()) {
            problems << QStringLiteral("plunge at %1 at no cut's end").arg(at(entry.x, entry.y));
            continue;
        }
        Chain &chain = chainOf[chains.find(ends[best].cut)];
        // The point's root is an end index, so that end's coordinates stand for the point when it
        // is named below.
        chain.entries << points.find(int(best));
        chain.again << again.at(k);
    }
    for (auto it = chainOf.cbegin(); it != chainOf.cend(); ++it) {
        const Chain &chain = it.value();
        if (chain.branched || !chain.oneDepth)
            continue;
        // Ends are pushed in cut order, so this is an end of the chain's lowest-numbered cut.
        const End &first = ends[size_t(std::find_if(ends.cbegin(), ends.cend(), [&](const End &e) {
                                              return chains.find(e.cut) == it.key();
                                          })
                                          - ends.cbegin())];
        const QString what = QStringLiteral("%1 of %2 cuts through %3")
                                 .arg(chain.open ? QStringLiteral("path") : QStringLiteral("outline"))
                                 .arg(chain.cuts)
                                 .arg(at(first.x, first.y));
        // Zero entries also land here: a chain never plunged into is reported as entered 0 times.
        if (chain.entries.size() != 1) {
            QStringList where;
            for (qsizetype k = 0; k < chain.entries.size(); ++k) {
                const int p = chain.entries.at(k);
                where << at(ends[size_t(p)].x, ends[size_t(p)].y)
                        + (chain.again.at(k) ? QStringLiteral(" again where it went up")
                                             : QString());
            }
            problems << QStringLiteral("%1 entered %2 times: %3")
                            .arg(what)
                            .arg(chain.entries.size())
                            .arg(where.join(QStringLiteral(", ")));
            continue;
        }
        const int p = chain.entries.first();
        // An open chain entered at a point of degree other than 1 was plunged partway along.
        if (chain.open && degree.value(p) != 1)
            problems << QStringLiteral("%1 entered at %2, where it goes on")
                            .arg(what, at(ends[size_t(p)].x, ends[size_t(p)].y));
    }
    return problems;
}
