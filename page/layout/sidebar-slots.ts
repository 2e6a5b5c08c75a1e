import type { ReactNode } from "react";

// The environments feature draws its tree inside the frame's sidebar; the
// frame cannot import it (the feature imports the frame), so it registers here.
let renderTree: (() => ReactNode) | null = null;

export function registerSidebarEnvironments(render: () => ReactNode): void {
  renderTree = render;
}

export function sidebarEnvironments(): ReactNode {
  return renderTree?.() ?? null;
}
