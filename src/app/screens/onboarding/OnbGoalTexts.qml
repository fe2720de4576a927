import QtQuick
import Nalvo

// The profile's goal and its text of a family.
QtObject {
    readonly property string goal: { UserController.profile; return Onb.profileGoal() }
    function text(family) { return Tr.t(Onb.goalKey(family, goal)) }
}
