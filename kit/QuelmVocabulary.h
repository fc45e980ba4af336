// The kit's vocabulary: the numbers that objects, layout files and messages carry for
// classes, views, windows, positions, opening, painting and container commands, named
// once. The fields that hold them are plain integers (signed bytes in the records), so
// these are integer constants; the numbers are the ones stored in layout files.
#pragma once

#include <cstdint>

// Class IDs (QuelmClass::nGetClassID).
constexpr int QK_CLASSID_3D_OBJECT = 1;           // Quelm3DObject and Quelm3DSound
constexpr int QK_CLASSID_3D_SCENE_PART = 2;       // cameras, lights, scenes, viewpoints (kind 2)
constexpr int QK_CLASSID_3D_LIGHT = 10;           // a light asked for by class ID
constexpr int QK_CLASSID_BUTTON = 16;             // QuelmButton
constexpr int QK_CLASSID_CONTAINER = 32;          // QuelmContainer
constexpr int QK_CLASSID_TITLE_BAR = 33;          // QuelmTitleBar
constexpr int QK_CLASSID_TOOL_BAR = 34;           // QuelmToolBar
constexpr int QK_CLASSID_NOTEBOOK = 35;           // QuelmNotebook
constexpr int QK_CLASSID_MANIPULATOR = 36;        // QuelmManipulator
constexpr int QK_CLASSID_3D_CONTAINER = 37;       // Quelm3DContainer, the 3D viewer
constexpr int QK_CLASSID_EDIT_TOGGLE = 129;       // QuelmEditToggle
constexpr int QK_CLASSID_FILE = 256;              // a file object; also the container manager's cache entries
constexpr int QK_CLASSID_FILE_DOCUMENT = 257;     // QuelmFileDocument
constexpr int QK_CLASSID_FILE_PROGRAM = 258;      // QuelmFileProgram
constexpr int QK_CLASSID_FILE_CONTAINER_259 = 259;  // asked-for alias of the file container
constexpr int QK_CLASSID_FILE_CONTAINER_260 = 260;  // asked-for alias of the file container
constexpr int QK_CLASSID_FILE_CONTAINER = 261;    // QuelmFileContainer, the folder
constexpr int QK_CLASSID_MESSAGE_HANDLER = 262;   // message handlers, chosen by title
constexpr int QK_CLASSID_FILE_DATA = 264;         // QuelmFileData
constexpr int QK_CLASSID_PARENT = 265;            // the link to the parent folder
constexpr int QK_CLASSID_FILE_DIRECTORY = 266;    // QuelmFileDirectory, a drive or directory
constexpr int QK_CLASSID_UNKNOWN_NAME = 267;      // a name the factory does not know
constexpr int QK_CLASSID_URL = 268;               // QuelmURL
constexpr int QK_CLASSID_TRASH_CAN = 514;         // QuelmTrashCan
constexpr int QK_CLASSID_PRINTER = 515;           // QuelmPrinter
constexpr int QK_CLASSID_ATTRIBUTE = 1024;        // QuelmAttribute
constexpr int QK_CLASSID_COLUMN_HEADER = 2048;    // a column header of the details view
constexpr int QK_CLASSID_PROGRAM = 2049;          // a program item
constexpr int QK_CLASSID_HIDDEN_TEXT = 2050;      // drawn as nothing in the text views, never reached
constexpr int QK_CLASSID_PROPERTY = 4096;         // QuelmProperty
constexpr int QK_CLASSID_PROPERTY_STRING = 4097;  // QuelmPropertyString
constexpr int QK_CLASSID_PROPERTY_ENUM = 4099;    // QuelmPropertyEnum
constexpr int QK_CLASSID_PROPERTY_ENUM_OBJECT = 4100;  // QuelmPropertyEnumObject
constexpr int QK_CLASSID_PROPERTY_VALUE = 4101;   // QuelmPropertyValue
constexpr int QK_CLASSID_EDIT_FIELD = 8193;       // QuelmEditField
constexpr int QK_CLASSID_TEXT_FRAME = 8194;       // QuelmTextFrame
constexpr int QK_CLASSID_DIVIDER = 8196;          // QuelmDivider
constexpr int QK_CLASSID_SYSTEM_CONTROL = 8197;   // "edit", "button", "listbox", "combobox", ...
constexpr int QK_CLASSID_CONTROL_POINT = 8198;    // QuelmControlPoint
constexpr int QK_CLASSID_HOT_SPOT = 8199;         // QuelmHotSpot
constexpr int QK_CLASSID_RADIO_BUTTON = 8209;     // QuelmRadioButton
constexpr int QK_CLASSID_CHECK_BOX = 8210;        // QuelmCheckBox
constexpr int QK_CLASSID_PUSH_BUTTON = 8211;      // QuelmPushButton
constexpr int QK_CLASSID_STATIC_TEXT = 8257;      // QuelmStaticText
constexpr int QK_CLASSID_STATIC_BOX = 8258;       // QuelmStaticBox
constexpr int QK_CLASSID_IMAGE_VIEW = 16384;      // QuelmImageView

// Bits of a class ID.
constexpr unsigned int QK_CLASSBIT_BUTTON = 0x10;
constexpr unsigned int QK_CLASSBIT_CONTAINER = 0x20;
constexpr unsigned int QK_CLASSBIT_STATIC = 0x40;     // static texts and boxes: hit only in edit mode
constexpr unsigned int QK_CLASSBIT_FILE = 0x100;      // the file objects
constexpr unsigned int QK_CLASSBIT_CONTROL = 0x2000;

// The classes that count as folders for the title sort.
constexpr bool QkIsSortFolderClass(int classID)
{
    return classID == QK_CLASSID_FILE || classID == QK_CLASSID_FILE_CONTAINER;
}

// View types (QuelmContainer::nGetViewType).
constexpr int QK_VIEW_UNARRANGED = 1;     // a tool bar that is not arranged at all
constexpr int QK_VIEW_ICONS = 2;          // large or small icons, placed freely
constexpr int QK_VIEW_LIST = 3;           // one column of rows; details when show text is 2
constexpr int QK_VIEW_NOTEBOOK_PAGE = 4;
constexpr int QK_VIEW_AUTO_ARRANGE = 5;   // icons in grid cells
constexpr int QK_VIEW_TEXT = 9;           // a menu of texts
constexpr int QK_VIEW_TABS = 11;          // the tab strip
constexpr int QK_VIEW_FREE = 12;          // children keep their own places
constexpr int QK_VIEW_GRID_NO_SCROLL = 13;  // grid cells, never scroll bars
constexpr int QK_VIEW_TREE = 14;
constexpr int QK_VIEW_PALETTE = 16;
constexpr int QK_VIEW_DOCKING_FRAME = 17;
constexpr int QK_VIEW_TEXT_2 = 18;        // the second text view
constexpr int QK_VIEW_HEADER_BAR = 19;    // the column headers of a details view
constexpr int QK_VIEW_DOTTED_FRAME = 20;  // grid cells inside a dotted frame
constexpr int QK_VIEW_ALIGNED_GRID = 21;  // grid cells after AlignChildren
constexpr int QK_VIEW_STACKED_LIST = 22;  // one column, each child below the previous one
constexpr int QK_VIEW_STACKED_TREE = 23;  // the stacked list, indented by tree level
constexpr int QK_VIEW_EQUAL_COLUMNS = 25;

// The two trees.
constexpr bool QkIsTreeView(int view)
{
    return view == QK_VIEW_TREE || view == QK_VIEW_STACKED_TREE;
}
// The list views: the lists and the trees.
constexpr bool QkIsListView(int view)
{
    return view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST ||
           view == QK_VIEW_STACKED_TREE;
}
// The two text views.
constexpr bool QkIsTextView(int view)
{
    return view == QK_VIEW_TEXT || view == QK_VIEW_TEXT_2;
}
// The two icon views.
constexpr bool QkIsIconView(int view)
{
    return view == QK_VIEW_ICONS || view == QK_VIEW_AUTO_ARRANGE;
}
// The show-text value of the list view that makes it the details view.
constexpr int QK_SHOW_TEXT_DETAILS = 2;
constexpr bool QkIsDetailsView(int view, int showText)
{
    return view == QK_VIEW_LIST && showText == QK_SHOW_TEXT_DETAILS;
}

// Sort types (QuelmContainer::nGetSortType); 0, 8 and the rest do not sort.
constexpr int QK_SORT_TITLE = 1;
constexpr int QK_SORT_FILE = 2;
constexpr int QK_SORT_DATE = 3;       // newest first
constexpr int QK_SORT_SIZE = 4;       // largest first
constexpr int QK_SORT_EXTENSION = 5;
constexpr int QK_SORT_POSITION = 6;   // starting position, top to bottom, then left to right
constexpr int QK_SORT_GROUP = 7;

// Window types (QuelmContainer::nGetWindowType).
constexpr int QK_WINDOW_NONE = 0;           // the window already stored is attached
constexpr int QK_WINDOW_TRANSPARENT = 1;    // transparent child of the desktop window
constexpr int QK_WINDOW_CHILD = 2;          // child of a given parent window
constexpr int QK_WINDOW_ATTACHED = 3;       // the window already stored is attached
constexpr int QK_WINDOW_MDI_CHILD = 4;
constexpr int QK_WINDOW_TOP_LEVEL = 5;      // the default
constexpr int QK_WINDOW_FLOATING = 6;       // floating, always on top
constexpr int QK_WINDOW_DIALOG = 7;         // modeless dialog from a template
constexpr int QK_WINDOW_MDI_CLIENT = 8;     // the session's application client window
constexpr int QK_WINDOW_APPLICATION = 9;    // the session's application window

// Position methods (QuelmObject::nGetPositionMethod).
constexpr int QK_POSITION_TOP_LEVEL = 1;
constexpr int QK_POSITION_CHILD = 2;        // the default
constexpr int QK_POSITION_MDI_CHILD = 3;
constexpr int QK_POSITION_DOCK_LEFT = 4;
constexpr int QK_POSITION_DOCK_RIGHT = 5;
constexpr int QK_POSITION_DOCK_TOP = 6;
constexpr int QK_POSITION_DOCK_BOTTOM = 7;
constexpr int QK_POSITION_SIZE_LEFT = 8;    // 8 to 11 dock like 4 to 7 but only size a floated container
constexpr int QK_POSITION_SIZE_RIGHT = 9;
constexpr int QK_POSITION_SIZE_TOP = 10;
constexpr int QK_POSITION_SIZE_BOTTOM = 11;
constexpr int QK_POSITION_DOCKING_WINDOW = 12;  // filling the drag-drop manager's docking window

constexpr bool QkIsDockedLeft(int method)
{
    return method == QK_POSITION_DOCK_LEFT || method == QK_POSITION_SIZE_LEFT;
}
constexpr bool QkIsDockedRight(int method)
{
    return method == QK_POSITION_DOCK_RIGHT || method == QK_POSITION_SIZE_RIGHT;
}
// Docked at the left or right edge.
constexpr bool QkIsDockedAtSide(int method)
{
    return QkIsDockedLeft(method) || QkIsDockedRight(method);
}

// Open methods (the first argument of QuelmObject::Open).
constexpr int QK_OPEN_ORDINARY = 1;
constexpr int QK_OPEN_SELECTED = 7;         // OpenInContainer on a selected object
constexpr int QK_OPEN_IN_APPLICATION = 11;  // inside the application container of window type 9
constexpr int QK_OPEN_FROM_MENU = 13;       // with QK_VIEW_TEXT as the second argument
constexpr int QK_OPEN_AUTO = 15;            // automatic opening of children
constexpr int QK_OPEN_AUTO_2 = 16;
constexpr int QK_OPEN_MDI_CLIENT = 18;      // a child loaded with it gets window type 8

// Paint mode bits (QuelmObject::Paint and the container paint mode).
constexpr unsigned int QK_PAINT_ERASE = 0x1;        // full repaint, erasing
constexpr unsigned int QK_PAINT_SKIP_TITLES = 0x2;
constexpr unsigned int QK_PAINT_SKIP_IMAGES = 0x4;
constexpr unsigned int QK_PAINT_OFF_SCREEN = 0x8;   // render through an off-screen bitmap
constexpr unsigned int QK_PAINT_FULL = QK_PAINT_ERASE | QK_PAINT_OFF_SCREEN;  // mode 9

// The command message that carries command IDs between objects, as WM_COMMAND does.
constexpr unsigned int QK_WM_COMMAND_MESSAGE = 0x4CA;

// Container commands (WM_COMMAND and QK_WM_COMMAND_MESSAGE).
constexpr unsigned int QK_CMD_DELETE = 60001;
constexpr unsigned int QK_CMD_SHOW_TEXT_SMALL = 60002;
constexpr unsigned int QK_CMD_SHOW_TEXT_HEADER = 60003;
constexpr unsigned int QK_CMD_RENAME = 60004;
constexpr unsigned int QK_CMD_SHOW_ICONS_LARGE = 60006;
constexpr unsigned int QK_CMD_SHOW_ICONS_SMALL = 60007;
constexpr unsigned int QK_CMD_PROPERTIES = 60008;
constexpr unsigned int QK_CMD_SORT_DESCRIPTION = 60009;
constexpr unsigned int QK_CMD_SORT_5 = 60010;
constexpr unsigned int QK_CMD_SORT_4 = 60011;
constexpr unsigned int QK_CMD_SORT_3 = 60012;
constexpr unsigned int QK_CMD_AUTO_ARRANGE = 60013;
constexpr unsigned int QK_CMD_NEW_FOLDER = 60014;
constexpr unsigned int QK_CMD_SMALL_ICONS = 60015;
constexpr unsigned int QK_CMD_DETAILS = 60017;
constexpr unsigned int QK_CMD_TREE = 60018;
constexpr unsigned int QK_CMD_PALETTE = 60019;
constexpr unsigned int QK_CMD_NEW_WORLD = 60023;
constexpr unsigned int QK_CMD_NO_ICONS = 60024;
constexpr unsigned int QK_CMD_PASTE = 60027;
constexpr unsigned int QK_CMD_SORT_URL = 60028;
constexpr unsigned int QK_CMD_LARGE_ICONS = 60036;
constexpr unsigned int QK_CMD_LIST = 60037;
constexpr unsigned int QK_CMD_CUT = 60038;
constexpr unsigned int QK_CMD_COPY = 60039;
constexpr unsigned int QK_CMD_ARRANGE = 60040;
constexpr unsigned int QK_CMD_ARRANGE_2 = 60042;
constexpr unsigned int QK_CMD_GRAY_CHILD = 60044;
constexpr unsigned int QK_CMD_UNGRAY_CHILD = 60045;
constexpr unsigned int QK_CMD_OPEN_CONTAINER = 60051;
constexpr unsigned int QK_CMD_TOOLBAR_SMALL_ICONS = 60052;
constexpr unsigned int QK_CMD_TOOLBAR_LARGE_ICONS = 60053;
constexpr unsigned int QK_CMD_TOOLBAR_LARGE_ICONS_TITLES = 60054;
constexpr unsigned int QK_CMD_TOOLBAR_SMALL_ICONS_TITLES = 60056;
constexpr unsigned int QK_CMD_TOOLBAR_TITLES_ONLY = 60057;
constexpr unsigned int QK_CMD_TOOLBAR_MOVE = 60058;
constexpr unsigned int QK_CMD_TOOLBAR_CLOSE = 60059;
constexpr unsigned int QK_CMD_RETRIEVE_URL = 60061;   // fetch the next inline
constexpr unsigned int QK_CMD_SHOW_URL = 60062;
constexpr unsigned int QK_CMD_BEFORE_INLINE = 60063;
constexpr unsigned int QK_CMD_AFTER_INLINE = 60064;
constexpr unsigned int QK_CMD_LOCAL_STREAM = 60065;
constexpr unsigned int QK_CMD_CLICK_REPORT = 62001;   // the 3D world's reports
constexpr unsigned int QK_CMD_CAMERA_REPORT = 62002;
constexpr unsigned int QK_CMD_CAMERA_RESET_REPORT = 62003;
constexpr unsigned int QK_CMD_FIRST_VIEWPOINT = 63000;  // 63000 + n goes to the n-th viewpoint

// The host application's commands, carried by WM_COMMAND.
constexpr unsigned int QK_CMD_OPEN_URL = 40001;  // with a URL or file name: open it in the active frame
