#pragma once

#include "statistics/C2Window.h"

#include <QStringList>

// Types the sample size and the cells of the statistics window as a user leaves them (no key events).
inline void fill(C2Window& w, const QString& size, const QStringList& x, const QStringList& y)
{
    w.EditField0->setText(size);
    for (int i = 0; i < x.size(); ++i)
        w.EditField1[i]->setText(x[i]);
    for (int i = 0; i < y.size(); ++i)
        w.EditField2[i]->setText(y[i]);
}

// Five samples whose line is y = 0.6x + 2.2, with r = 0.7745966692414834.
inline const QStringList kFiveX{"1", "2", "3", "4", "5"};
inline const QStringList kFiveY{"2", "4", "5", "4", "5"};
