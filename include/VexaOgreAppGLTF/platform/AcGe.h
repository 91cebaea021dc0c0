// Double-precision geometry values of the host's CAD toolkit: points,
// vectors and a 4 x 4 row-major matrix acting on column vectors, so that the
// translation sits in the last column. Header-only.
#pragma once

// Plain value types for double-precision geometry. Matrices start as the identity and are combined
// by multiplication; a 3D point takes the result through transformBy, which changes the point in
// place. Equality compares coordinates exactly, with no tolerance, so rounded results that look
// equal may differ.
class AcGeMatrix3d {
public:
    double entry[4][4];

    AcGeMatrix3d() { setToIdentity(); }

    AcGeMatrix3d& setToIdentity()
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                entry[r][c] = r == c ? 1.0 : 0.0;
        return *this;
    }

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }

    // Applied to a column vector, the product performs right first and this matrix second, so the
    // order of the operands matters.
    AcGeMatrix3d operator*(const AcGeMatrix3d& right) const
    {
        AcGeMatrix3d product;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += entry[r][k] * right.entry[k][c];
                product.entry[r][c] = sum;
            }
        return product;
    }

    static AcGeMatrix3d translation(double x, double y, double z)
    {
        AcGeMatrix3d m;
        m.entry[0][3] = x;
        m.entry[1][3] = y;
        m.entry[2][3] = z;
        return m;
    }

    static const AcGeMatrix3d kIdentity;
};

// Defined after the class because an object of the class's own type needs the complete type;
// inline lets several sources include the header and share one definition.
inline const AcGeMatrix3d AcGeMatrix3d::kIdentity{};

class AcGeVector3d {
public:
    double x, y, z;

    AcGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    AcGeVector3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    bool operator==(const AcGeVector3d& o) const { return x == o.x && y == o.y && z == o.z; }

    // The toolkit's name for the zero vector.
    static const AcGeVector3d kIdentity;
};

inline const AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};

class AcGePoint3d {
public:
    double x, y, z;

    AcGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    AcGePoint3d(double px, double py, double pz) : x(px), y(py), z(pz) {}

    AcGePoint3d& transformBy(const AcGeMatrix3d& m)
    {
        // The old coordinates are kept because x is overwritten before y and z are computed from
        // it.
        const double px = x, py = y, pz = z;
        double w = m.entry[3][0] * px + m.entry[3][1] * py + m.entry[3][2] * pz + m.entry[3][3];
        // With a bottom row of 0 0 0 1, w is 1 and the division changes nothing: translation(1, 2,
        // 3) takes (1, 1, 1) to (2, 3, 4). A w of zero becomes 1 to avoid dividing by zero.
        if (w == 0.0) w = 1.0;
        x = (m.entry[0][0] * px + m.entry[0][1] * py + m.entry[0][2] * pz + m.entry[0][3]) / w;
        y = (m.entry[1][0] * px + m.entry[1][1] * py + m.entry[1][2] * pz + m.entry[1][3]) / w;
        z = (m.entry[2][0] * px + m.entry[2][1] * py + m.entry[2][2] * pz + m.entry[2][3]) / w;
        return *this;
    }

    bool operator==(const AcGePoint3d& o) const { return x == o.x && y == o.y && z == o.z; }

    static const AcGePoint3d kOrigin;
};

inline const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

class AcGePoint2d {
public:
    double x, y;

    AcGePoint2d() : x(0.0), y(0.0) {}
    AcGePoint2d(double px, double py) : x(px), y(py) {}

    bool operator==(const AcGePoint2d& o) const { return x == o.x && y == o.y; }
};
