#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace platform {

// Uniform random number in [0, 1), never 1.0. One generator serves the whole program; tests seed it.
double Rnd();
void setRandomSeedForTesting(std::uint64_t seed);
// What Rnd makes of 64 random bits: the top 53 over 2^53, so every value is a multiple of 2^-53
// and the largest is 1 - 2^-53.
double unitFromBits(std::uint64_t bits);

// The current date and time, as every window reads it.
class DateTime {
public:
    explicit DateTime(QDateTime moment);
    int Year() const { return m_moment.date().year(); }
    int Month() const { return m_moment.date().month(); }
    int Day() const { return m_moment.date().day(); }
    int Hour() const { return m_moment.time().hour(); }
    int Minute() const { return m_moment.time().minute(); }
    int Second() const { return m_moment.time().second(); }
    // The short forms of the user's regional settings.
    QString ShortDate() const;
    QString ShortTime() const;
    const QDateTime& moment() const { return m_moment; }

private:
    QDateTime m_moment;
};

DateTime Now();
// Test seam: a fixed moment that Now() gives until it is cleared with an invalid QDateTime.
void setNowForTesting(const QDateTime& moment);

}  // namespace platform
