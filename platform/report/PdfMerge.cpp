#include "report/PdfMerge.h"

#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace tamdesk::report::pdf {

namespace {
// The merged file's page tree; object 0 heads the list of free objects, as in every PDF.
constexpr int pageTreeNumber = 1;

// The first file's page tree with the merged file's pages and count in place of its own.
QByteArray mergedPageTree(const QByteArray& tree, const QByteArray& kids, int count)
{
    const auto kidsValue = dictionaryValue(tree, "/Kids");
    const auto countValue = dictionaryValue(tree, "/Count");
    if (!kidsValue || !countValue)
        throw PdfError("a page tree without its count");
    std::vector<std::pair<QByteArrayView, QByteArray>> parts{{*kidsValue, "\n[\n" + kids + "]"},
                                                             {*countValue, QByteArray::number(count)}};
    // The later part first, so that the earlier one's place in the text still holds.
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first.data() > b.first.data(); });
    QByteArray merged = tree;
    for (const auto& [part, by] : parts)
        merged.replace(part.data() - tree.constData(), part.size(), by);
    return merged;
}
} // namespace

PdfMerge::PdfMerge(QIODevice& out) : out_(out), offsets_(pageTreeNumber + 1, -1) {}

void PdfMerge::append(QByteArrayView bytes)
{
    const PdfDocument pdf(bytes);
    const auto root = referenceIn(pdf.trailer(), "/Root");
    if (!root)
        throw PdfError("no catalog");
    const IndirectObject catalog = pdf.object(*root);
    const auto pages = referenceIn(catalog.value, "/Pages");
    if (!pages)
        throw PdfError("no page tree");
    const IndirectObject pageTree = pdf.object(*pages);
    const auto kids = dictionaryValue(pageTree.value, "/Kids");
    if (!kids)
        throw PdfError("a page tree without pages");
    const auto information = referenceIn(pdf.trailer(), "/Info");

    // Qt's writer makes one flat page tree: its pages become the merged tree's. A later file's
    // catalog, document information and metadata are left out: the first file's stand for all.
    const bool first = filesAppended_ == 0;
    std::set<int> leftOut;
    if (!first) {
        leftOut.insert(*root);
        if (information)
            leftOut.insert(*information);
        if (const auto metadata = referenceIn(catalog.value, "/Metadata"))
            leftOut.insert(*metadata);
    }
    const std::vector<int> numbers = pdf.objectNumbers();
    std::vector<int> newNumbers(numbers.empty() ? 0 : std::size_t(numbers.back()) + 1, 0);
    for (const int number : numbers) {
        if (number == *pages)
            newNumbers[std::size_t(number)] = pageTreeNumber;
        else if (number != 0 && !leftOut.contains(number))
            newNumbers[std::size_t(number)] = newNumber();
    }
    const auto renumber = [&](int number) {
        if (number <= 0 || std::size_t(number) >= newNumbers.size() || newNumbers[std::size_t(number)] == 0)
            throw PdfError("a reference to an object that is not copied");
        return newNumbers[std::size_t(number)];
    };

    if (first) {
        write(pdf.header());
        pageTree_ = withReferencesRenumbered(pageTree.value, renumber);
        catalog_ = renumber(*root);
        information_ = information ? renumber(*information) : 0;
    }
    for (const int number : numbers) {
        const int copy = newNumbers[std::size_t(number)];
        if (copy == 0 || copy == pageTreeNumber)
            continue;
        const IndirectObject object = pdf.object(number);
        writeObject(copy, withReferencesRenumbered(object.value, renumber), object);
    }
    for (const int kid : references(*kids)) {
        kids_ += QByteArray::number(renumber(kid)) + " 0 R\n";
        ++pageCount_;
    }
    ++filesAppended_;
}

void PdfMerge::finish()
{
    if (filesAppended_ == 0)
        throw PdfError("no pages");
    writeObject(pageTreeNumber, mergedPageTree(pageTree_, kids_, pageCount_), {});

    // The table is written an entry at a time: a long report's would be megabytes held at once.
    const qint64 table = written_;
    write("xref\n0 " + QByteArray::number(qsizetype(offsets_.size())) + "\n0000000000 65535 f \n");
    char entry[21];
    for (std::size_t number = 1; number < offsets_.size(); ++number) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[number]));
        write(QByteArrayView(entry, 20));
    }
    QByteArray trailer = "trailer\n<<\n/Size " + QByteArray::number(qsizetype(offsets_.size()));
    if (information_ != 0)
        trailer += "\n/Info " + QByteArray::number(information_) + " 0 R";
    trailer += "\n/Root " + QByteArray::number(catalog_) + " 0 R\n>>\nstartxref\n" + QByteArray::number(table)
        + "\n%%EOF\n";
    write(trailer);
}

int PdfMerge::newNumber()
{
    offsets_.push_back(-1);
    return int(offsets_.size() - 1);
}

void PdfMerge::write(QByteArrayView bytes)
{
    out_.write(bytes.data(), bytes.size());
    written_ += bytes.size();
}

void PdfMerge::writeObject(int number, QByteArrayView value, const IndirectObject& stored)
{
    offsets_[std::size_t(number)] = written_;
    write(QByteArray::number(number) + " 0 obj\n");
    write(value);
    if (stored.hasStream) {
        write("\nstream\n");
        write(stored.stream);
        write("\nendstream");
    }
    write("\nendobj\n");
}

} // namespace tamdesk::report::pdf
