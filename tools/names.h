#pragma once
// Deterministic pseudo-random numbers and realistic Chinese personal names for
// the demo data and the generator. The same seed gives the same database on
// every machine (no standard-library distributions, whose results differ
// between implementations).
#include <QString>
#include <QtGlobal>

namespace varnelo::admin {

class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    // A generator of its own for one entity, independent of the order in
    // which the others are drawn.
    Rng(quint64 seed, quint64 stream, quint64 index);

    quint64 next();
    int below(int n);                // 0 .. n-1
    int between(int low, int high);  // low .. high, both included
    bool chance(int percent);

private:
    quint64 m_state;
};

QString personName(Rng &rng, bool male);

// The tools' Chinese texts are UTF-8 literals.
inline QString utf8(const char *text) { return QString::fromUtf8(text); }

}  // namespace varnelo::admin
