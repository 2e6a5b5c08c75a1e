import { createElement, Suspense, type ComponentType } from "react";
import { Spinner } from "../core/ui";

// The environments feature draws its tree inside the frame's sidebar; the
// frame cannot import it (the feature imports the frame), so the application
// registers it here.
let Tree: ComponentType | null = null;

export function registerSidebarEnvironments(tree: ComponentType): void {
  Tree = tree;
}

export function SidebarEnvironments() {
  return Tree ? (
    <Suspense fallback={<Spinner />}>
      <Tree />
    </Suspense>
  ) : null;
}

// A section's own content in the sidebar (the notes tree, …), registered by
// the feature that owns it, for the same reason.
const sections = new Map<string, ComponentType>();

export function registerSidebarSection(section: string, content: ComponentType): void {
  sections.set(section, content);
}

export function SidebarSectionContent({ section }: { section: string }) {
  const content = sections.get(section);
  return content ? <Suspense fallback={<Spinner />}>{createElement(content)}</Suspense> : null;
}
