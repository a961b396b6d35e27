import QtQuick
import QtQuick.Controls
import Vendora

// Wheels for a date, a time or both; settled() carries each date-time the wheels come to rest on.
Row {
    id: root
    property alias mode: picker.mode
    property alias minimum: picker.minimum
    property alias maximum: picker.maximum
    property alias value: picker.value
    readonly property bool showsDate: picker.mode !== AppDateTimePickerController.Time
    readonly property bool showsTime: picker.mode !== AppDateTimePickerController.Date
    signal settled(date dateTime)

    spacing: AppTheme.smallSpacing
    LayoutMirroring.enabled: false

    AppDateTimePickerController {
        id: picker
        onSettled: (dateTime) => root.settled(dateTime)
    }

    component Wheel: Tumbler {
        visibleItemCount: 5
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontTitle
        onMovingChanged: if (!moving) picker.settle(year.currentIndex, month.currentIndex, day.currentIndex,
                                                    hours.currentIndex, minutes.currentIndex)
    }
    // An entry fades as it moves away from the middle of its wheel.
    component WheelLabel: Label {
        horizontalAlignment: Text.AlignHCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
    }

    Wheel {
        id: day
        visible: root.showsDate
        model: picker.daysInMonth
        currentIndex: picker.dayIndex
        delegate: WheelLabel { text: modelData + 1 }
    }
    Wheel {
        id: month
        visible: root.showsDate
        model: 12
        currentIndex: picker.monthIndex
        delegate: WheelLabel { text: picker.monthName(modelData) }
    }
    Wheel {
        id: year
        visible: root.showsDate
        model: picker.yearCount
        currentIndex: picker.yearIndex
        delegate: WheelLabel { text: picker.firstYear + modelData }
    }
    Wheel {
        id: hours
        visible: root.showsTime
        model: 24
        currentIndex: picker.hour
        delegate: WheelLabel { text: picker.timePart(modelData) }
    }
    Wheel {
        id: minutes
        visible: root.showsTime
        model: 60
        currentIndex: picker.minute
        delegate: WheelLabel { text: picker.timePart(modelData) }
    }
}
