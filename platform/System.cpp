#include "platform/System.h"

#include <QLocale>

#include <random>

namespace platform {

namespace {
std::mt19937_64& generator()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
QDateTime& fixedNow()
{
    static QDateTime moment;
    return moment;
}
}  // namespace

double unitFromBits(std::uint64_t bits)
{
    // Not generate_canonical, which the standard lets round up to 1.0: a coordinate Rnd x width
    // would then fall one pixel past the surface.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

double Rnd()
{
    return unitFromBits(generator()());
}

void setRandomSeedForTesting(std::uint64_t seed)
{
    generator().seed(seed);
}

DateTime::DateTime(QDateTime moment)
    : m_moment(std::move(moment))
{
}

QString DateTime::ShortDate() const
{
    return QLocale().toString(m_moment.date(), QLocale::ShortFormat);
}

QString DateTime::ShortTime() const
{
    return QLocale().toString(m_moment.time(), QLocale::ShortFormat);
}

DateTime Now()
{
    return DateTime(fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime());
}

void setNowForTesting(const QDateTime& moment)
{
    fixedNow() = moment;
}

}  // namespace platform
