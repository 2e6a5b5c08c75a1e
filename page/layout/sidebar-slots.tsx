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

/** The sidebar sections whose content a feature above the frame draws. */
export type SlotSection = "tasks" | "calendar" | "notes";

const sections = new Map<SlotSection, ComponentType>();

export function registerSidebarSection(section: SlotSection, content: ComponentType): void {
  sections.set(section, content);
}

export function SidebarSectionContent({ section }: { section: SlotSection }) {
  const content = sections.get(section);
  // registered once before the first render: the same component at every render
  return content ? <Suspense fallback={<Spinner />}>{createElement(content)}</Suspense> : null;
}
