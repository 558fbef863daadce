#pragma once
// Settings files that hold passwords are readable by their owner only.
#include <QString>

// Creates path when missing and makes it owner-only (0600); false when it
// cannot, with the reason in *error when given.
bool dll_MakePrivate(const QString& path, QString* error = nullptr);
