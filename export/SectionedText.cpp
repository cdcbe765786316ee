/*
 * Routes written bytes by section: header and footer accumulate in memory, while body bytes gather
 * in a buffer that spills to a temporary file once it passes 64 KiB. open must come before any
 * write, and finish before reading body().
 */
#include "export/SectionedText.h"

#include <QTemporaryFile>

#include <stdexcept>

namespace tamdesk::exporting {

namespace {
constexpr qsizetype BlockSize = 1 << 16;
}

void SectionedText::open(const QString& target)
{
    // QTemporaryFile puts a unique string in place of XXXXXX and by default deletes the file with
    // the object, so replacing body_ also drops any earlier work file.
    auto body = std::make_unique<QTemporaryFile>(target + QStringLiteral(".body.XXXXXX"));
    if (!body->open())
        throw std::runtime_error(body->errorString().toStdString());
    body_ = std::move(body);
    buffer_.clear();
    header_.clear();
    footer_.clear();
    section_ = DocSection::Body;
}

void SectionedText::write(const QByteArray& bytes)
{
    switch (section_) {
    case DocSection::Header:
        header_ += bytes;
        return;
    case DocSection::Footer:
        footer_ += bytes;
        return;
    case DocSection::Body:
        break;
    }
    buffer_ += bytes;
    // The buffer holds at most one block plus the last write before it spills.
    if (buffer_.size() > BlockSize)
        flushBuffer();
}

void SectionedText::flushBuffer()
{
    if (body_->write(buffer_) != buffer_.size())
        throw std::runtime_error(body_->errorString().toStdString());
    buffer_.clear();
}

void SectionedText::finish()
{
    flushBuffer();
    // The file is rewound so the reader can take the body from its start.
    if (!body_->flush() || !body_->seek(0))
        throw std::runtime_error(body_->errorString().toStdString());
}

void SectionedText::discard() noexcept
{
    body_.reset(); // the temporary body file goes with it
    buffer_.clear();
}

} // namespace tamdesk::exporting
