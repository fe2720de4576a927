import QtQuick
// Screenshot route "plan-builder-end".
PlanBuilderPreview { end: true }
