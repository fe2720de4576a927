#pragma once

#include <QStringList>

class BackendServer;

// The display-name moderation service on the local backend: POST /check-name
// with "Authorization: Bearer <ID token>" and {"name": ...}; answers
// {"acceptable": true|false}. The local stand-in refuses only names that
// contain a word of a small list (whole words, any case) and accepts the rest.
void addNameCheckRoute(BackendServer &server);

// The refused words of the stand-in.
QStringList refusedNameWords();
// The stand-in's verdict on one name.
bool isAcceptableName(const QString &name);
