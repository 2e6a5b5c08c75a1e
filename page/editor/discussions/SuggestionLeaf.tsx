import type { TSuggestionText } from "platejs";
import { PlateLeaf, type PlateLeafProps } from "platejs/react";
import { cn } from "../../core/ui";
import { showOnly } from "./discussion-plugin";

/** Suggested text: an insertion underlined in the brand colour, a removal struck through in grey; a click opens its entry alone. */
export function SuggestionLeaf(props: PlateLeafProps<TSuggestionText>) {
  const { leaf, editor } = props;
  const marks = Object.entries(leaf)
    .filter(([key, value]) => key.startsWith("suggestion_") && value && typeof value === "object")
    .map(([, value]) => value as { id: string; type?: string });
  const kinds = marks.map((mark) => mark.type);
  const removed = kinds.includes("remove");
  const inserted = kinds.includes("insert");
  const lastId = marks.at(-1)?.id;
  return (
    <PlateLeaf
      {...props}
      attributes={{
        ...props.attributes,
        "data-slot": "suggestion-mark",
        "data-suggestion-ids": marks.map((mark) => mark.id).join(" "),
        "data-suggestion": removed ? "remove" : inserted ? "insert" : "update",
        onClick: () => lastId && showOnly(editor, { suggestion: lastId }),
      }}
      className={cn(inserted && "text-[var(--color-vorn)] underline decoration-[var(--color-vorn)]", removed && "text-gray-400 line-through", !inserted && !removed && "border-b-2 border-dashed border-[var(--color-vorn)]")}
    >
      {props.children}
    </PlateLeaf>
  );
}
