# Qt, QCoro and standard headers that nearly every source of a library
# includes, parsed once per library rather than once per source. The
# compiled QML of a module includes the Qml set in every file.
option(NALVO_PRECOMPILED_HEADERS "Precompile the common Qt headers of the libraries" ON)

set(NALVO_PCH_CORE
    <algorithm> <cmath> <functional> <memory> <optional> <type_traits>
    <QObject> <QPointer> <QString> <QStringList> <QList> <QHash> <QSet> <QVariant> <QVariantMap>
    <QVariantList> <QDateTime> <QTimer> <QUrl> <QJsonObject> <QJsonArray> <QJsonDocument>)
set(NALVO_PCH_QML
    <QAbstractListModel> <QtQml/qqmlregistration.h> <QtQml/qqmlengine.h> <QtQml/qqmlprivate.h>
    <QtQml/qjsengine.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h> <QtQml/qqmlcomponent.h>
    <QtQml/qqmlcontext.h>)

# nalvo_precompile_headers(target [QML] [CORO]): CORO for libraries that use QCoro.
function(nalvo_precompile_headers target)
  if(NOT NALVO_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${NALVO_PCH_CORE})
  if("CORO" IN_LIST ARGN)
    list(APPEND headers <QCoroTask>)
  endif()
  if("QML" IN_LIST ARGN)
    list(APPEND headers ${NALVO_PCH_QML})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
