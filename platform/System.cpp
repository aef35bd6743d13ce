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

double Rnd()
{
    return std::generate_canonical<double, 53>(generator());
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
