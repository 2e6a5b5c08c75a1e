import { ColumnItemPlugin, ColumnPlugin } from "@platejs/layout/react";
import { ElementApi, KEYS, type TElement } from "platejs";
import { useReadOnly } from "platejs/react";
import type { ReactNode } from "react";
import { cn } from "../../../core/ui";
import { balancedWidths } from "./columns";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

export function ColumnGroupElement({ attributes, children }: ElementProps) {
  return (
    <div {...attributes} data-slot="column-group" className="my-1 flex gap-4">
      {children}
    </div>
  );
}

export function ColumnElement({ attributes, element, children }: ElementProps) {
  const readOnly = useReadOnly();
  const width = typeof element.width === "string" ? element.width : "100%";
  return (
    <div {...attributes} data-slot="column" className={cn("min-w-0", !readOnly && "rounded-md border border-dashed p-1.5")} style={{ width }}>
      {children}
    </div>
  );
}

/** Keeps groups sound: no lone paragraph, no empty column, two columns at least, widths adding up to 100. */
export const columnKit = [
  ColumnPlugin.withComponent(ColumnGroupElement).overrideEditor(({ editor, tf: { normalizeNode } }) => ({
    transforms: {
      normalizeNode(entry) {
        const [node, path] = entry;
        if (ElementApi.isElement(node) && node.type === KEYS.columnGroup) {
          const columns = node.children as TElement[];
          if (columns.length === 1 && columns[0]!.type === KEYS.p) return editor.tf.unwrapNodes({ at: path });
          const emptyAt = columns.findIndex((column) => column.type === KEYS.column && column.children.length === 0);
          if (emptyAt >= 0) return editor.tf.removeNodes({ at: [...path, emptyAt] });
          if (columns.length === 0) return editor.tf.removeNodes({ at: path });
          if (columns.length < 2) {
            editor.tf.withoutNormalizing(() => {
              editor.tf.unwrapNodes({ at: [...path, 0] });
              editor.tf.unwrapNodes({ at: path });
            });
            return;
          }
          const widths = balancedWidths(columns.map((column) => column.width));
          if (widths.some((width, index) => width !== columns[index]!.width)) {
            editor.tf.withoutNormalizing(() => widths.forEach((width, index) => editor.tf.setNodes({ width }, { at: [...path, index] })));
            return;
          }
        }
        normalizeNode(entry);
      },
    },
  })),
  ColumnItemPlugin.withComponent(ColumnElement),
];
