// A named viewpoint of a 3D world: a camera placement the user can go to, listed in
// the view's viewpoint menu and reached by a URL of a number sign and its title.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DObject.h"

// Projection kinds.
constexpr int QUELM3D_PROJECTION_ORTHOGRAPHIC = 1;
constexpr int QUELM3D_PROJECTION_PERSPECTIVE = 2;

// The factor that turns the radians of a world file into the renderer's degrees.
constexpr float QUELM3D_DEGREES_PER_RADIAN = 57.29578f;

// The extended class ID of a viewpoint.
constexpr unsigned long QUELM3D_VIEWPOINT_CLASSEX = 16;

// The first command of the viewpoint commands: 63000 + n goes to the n-th viewpoint.
constexpr WPARAM QUELM3D_CMD_VIEWPOINT_FIRST = QK_CMD_FIRST_VIEWPOINT;

class QK_EXPORT Quelm3DViewPoint : public Quelm3DObject {
public:
    Quelm3DViewPoint(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    Quelm3DViewPoint(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DViewPoint() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int whole) override;
    // Asks the application window to go to this viewpoint (63000 + its place in the list).
    void Open(int openMethod, int p2, int p3, int p4, RECT* rect) override;
    void GetRecommendedImageFile(char* buffer) override;

    int32_t kind = QUELM3D_PROJECTION_ORTHOGRAPHIC;
    float lookAt[3] = {0, 0, 0};
    float position[3] = {0, 0, 1};
    float up[3] = {0, 1, 0};
    float orientation[4] = {0, 0, 0, 0};  // axis and angle in radians
    float nearDistance = 1.0f;           // 1 and 10: the world gave no clipping distances
    float farDistance = 10.0f;
    float viewAngle = 0.785f;
};
