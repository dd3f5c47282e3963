#pragma once
// Additions to arrays: mapping and filtering with closures, and
// element access that answers a null element (T{}) instead of failing when an index is out of
// range. Indices are unsigned: an index is out of range when it is not below the count.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

namespace map {

// The closure gets the element, its index and a stop flag; setting the flag ends the walk.
template<class T, class F>
auto mapUsingBlock(const QList<T>& list, F&& block)
{
    using R = std::invoke_result_t<F, const T&, qsizetype, bool&>;
    QList<R> result;
    result.reserve(list.size());
    bool stop = false;
    for (qsizetype k = 0; k < list.size() && !stop; ++k) result.append(block(list[k], k, stop));
    return result;
}

template<class T, class F>
QList<T> filterUsingBlock(const QList<T>& list, F&& block)
{
    QList<T> result;
    bool stop = false;
    for (qsizetype k = 0; k < list.size() && !stop; ++k)
        if (block(list[k], k, stop)) result.append(list[k]);
    return result;
}

template<class T>
T safeObjectAtIndex(const QList<T>& list, qsizetype index)
{
    return index >= 0 && index < list.size() ? list[index] : T{};
}

template<class T> T secondObject(const QList<T>& list) { return safeObjectAtIndex(list, 1); }
template<class T> T thirdObject(const QList<T>& list) { return safeObjectAtIndex(list, 2); }

template<class T>
T penultimateObject(const QList<T>& list)
{
    return list.size() >= 2 ? list[list.size() - 2] : T{};
}

// The element after index; the first one when that is out of range.
template<class T>
T nextObjectForIndex(const QList<T>& list, qsizetype index)
{
    if (list.isEmpty()) return T{};
    return index + 1 >= 0 && index + 1 < list.size() ? list[index + 1] : list.front();
}

// The element before index; the last one when that is out of range (index 0 included).
template<class T>
T previousObjectForIndex(const QList<T>& list, qsizetype index)
{
    if (list.isEmpty()) return T{};
    return index - 1 >= 0 && index - 1 < list.size() ? list[index - 1] : list.back();
}

template<class T>
QList<T> arrayByRemovingObjectsFromArray(const QList<T>& list, const QList<T>& removed)
{
    return filterUsingBlock(list, [&removed](const T& element, qsizetype, bool&) { return !removed.contains(element); });
}

// The elements present in both, without duplicates, in no particular order.
template<class T>
QList<T> objectsCommonWithArray(const QList<T>& list, const QList<T>& other)
{
    QList<T> common;
    for (const T& element : list)
        if (other.contains(element) && !common.contains(element)) common.append(element);
    return common;
}

// Whether some element is a string equal to text; other elements are skipped.
inline bool containsString(const QVariantList& list, const QString& text)
{
    for (const QVariant& element : list)
        if (element.typeId() == QMetaType::QString && element.toString() == text) return true;
    return false;
}

}  // namespace map
