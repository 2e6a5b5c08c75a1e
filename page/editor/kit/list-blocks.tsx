import type { ReactNode } from "react";
import { isOrderedList } from "@platejs/list";
import type { TElement } from "platejs";

interface ListItemProps {
  element: TElement;
  children: ReactNode;
}

/**
 * A list item rendered as a one-item list, so the browser draws the marker:
 * consecutive items form a list only in the document, never in the DOM.
 */
export function ListItem({ element, children }: ListItemProps) {
  const { listStyleType, listStart, checked } = element as TElement & { listStyleType: string; listStart?: number; checked?: boolean };
  if (listStyleType === "todo") {
    return (
      <div data-slot="todo-item" data-checked={checked ? "true" : "false"} className="relative flex items-start gap-2">
        <input type="checkbox" checked={Boolean(checked)} readOnly contentEditable={false} className="mt-1.5 size-4 shrink-0" aria-hidden="true" tabIndex={-1} />
        <div className={checked ? "min-w-0 flex-1 text-muted-foreground line-through" : "min-w-0 flex-1"}>{children}</div>
      </div>
    );
  }
  const ordered = isOrderedList(element);
  const List = ordered ? "ol" : "ul";
  return (
    <List data-slot="list" className="m-0 ps-6" style={{ listStyleType }} start={ordered ? (listStart ?? 1) : undefined}>
      <li>{children}</li>
    </List>
  );
}

/** Wraps a block in its list item when it is one; used by both kits. */
export const renderListItem = ({ element }: { element: TElement }) => {
  if (!element.listStyleType) return undefined;
  return function ListItemBelow({ children }: { children: ReactNode }) {
    return <ListItem element={element}>{children}</ListItem>;
  };
};
