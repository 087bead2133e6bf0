// The only file that sees CGAL: its headers are heavy, and builds must stay quick.

#include "analysis/delaunay.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace pelta {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_2<Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using IndexedTriangulation = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;
using BareTriangulation = CGAL::Delaunay_triangulation_2<Kernel>;

bool isFinite(const PlanPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::vector<TriangleIndices> delaunayTriangulation(std::span<const PlanPoint> points) {
  if (points.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many points to triangulate");
  }
  // The points travel with their indices, so that sorting and inserting read them in
  // order rather than through the indices.
  using IndexedPoint = std::pair<Point, std::uint32_t>;
  std::vector<IndexedPoint> order;
  order.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (isFinite(points[i])) {
      order.emplace_back(Point(points[i].x, points[i].y), static_cast<std::uint32_t>(i));
    }
  }

  // Inserting in spatial order lets each point be found from the previous one.
  using SortTraits =
      CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::First_of_pair_property_map<IndexedPoint>>;
  CGAL::spatial_sort(order.begin(), order.end(), SortTraits());

  IndexedTriangulation triangulation;
  IndexedTriangulation::Face_handle hint;
  for (const auto& [point, index] : order) {
    const std::size_t before = triangulation.number_of_vertices();
    const IndexedTriangulation::Vertex_handle vertex = triangulation.insert(point, hint);
    // A point already there keeps the lowest index of its position.
    if (triangulation.number_of_vertices() > before || index < vertex->info()) {
      vertex->info() = index;
    }
    hint = vertex->face();
  }

  std::vector<TriangleIndices> triangles;
  if (triangulation.dimension() < 2) return triangles;
  triangles.reserve(triangulation.number_of_faces());
  // CGAL's faces turn counter-clockwise; the program's triangles turn clockwise.
  for (const auto& face : triangulation.finite_face_handles()) {
    const std::uint32_t a = face->vertex(0)->info();
    const std::uint32_t b = face->vertex(2)->info();
    const std::uint32_t c = face->vertex(1)->info();
    if (a < b && a < c) {
      triangles.push_back({a, b, c});
    } else if (b < c) {
      triangles.push_back({b, c, a});
    } else {
      triangles.push_back({c, a, b});
    }
  }
  return triangles;
}

std::size_t bareDelaunayTriangleCount(std::span<const PlanPoint> points) {
  std::vector<Point> cgalPoints;
  cgalPoints.reserve(points.size());
  for (const PlanPoint& p : points) {
    if (isFinite(p)) cgalPoints.emplace_back(p.x, p.y);
  }
  BareTriangulation triangulation;
  triangulation.insert(cgalPoints.begin(), cgalPoints.end());
  return triangulation.dimension() < 2 ? 0 : triangulation.number_of_faces();
}

}  // namespace pelta
