import type { TSuggestionText } from "platejs";
import { PlateLeaf, type PlateLeafProps } from "platejs/react";
import { cn } from "../../core/ui";

/** Suggested text: an insertion underlined in the brand colour, a removal struck through in grey. */
export function SuggestionLeaf(props: PlateLeafProps<TSuggestionText>) {
  const kinds = Object.entries(props.leaf)
    .filter(([key]) => key.startsWith("suggestion_"))
    .map(([, value]) => (value as { type?: string }).type);
  const removed = kinds.includes("remove");
  const inserted = kinds.includes("insert");
  return (
    <PlateLeaf
      {...props}
      attributes={{ ...props.attributes, "data-slot": "suggestion-mark", "data-suggestion": removed ? "remove" : inserted ? "insert" : "update" }}
      className={cn(inserted && "text-[var(--color-vorn)] underline decoration-[var(--color-vorn)]", removed && "text-gray-400 line-through", !inserted && !removed && "border-b-2 border-dashed border-[var(--color-vorn)]")}
    >
      {props.children}
    </PlateLeaf>
  );
}
