import { cva, type VariantProps } from "class-variance-authority";
import { PlateContent } from "platejs/react";
import type { ComponentProps } from "react";
import { cn } from "../core/ui";
import "./rich-text.css";
import { keepCaretInView } from "./caret-in-view";
import { decorateCode } from "./kit/blocks/code-block";
import { renderChunk } from "./kit/chunk-near";
import { spareSelectionWalk } from "./selection-walk";

export const editorContentVariants = cva(
  "vorn-rich-text relative w-full overflow-x-hidden break-words whitespace-pre-wrap focus-visible:outline-none [&_[data-slate-placeholder]]:!opacity-100 [&_[data-slate-placeholder]]:text-muted-foreground [&_strong]:font-bold",
  {
    variants: {
      variant: {
        // card description: the text column at most 700 px wide
        default: "min-h-full px-[max(100px,calc(50%-350px))] pb-72",
        fullWidth: "min-h-full px-[100px] pb-72",
        comment: "bg-transparent text-sm",
        none: "",
      },
    },
    defaultVariants: { variant: "default" },
  },
);

export type EditorVariant = NonNullable<VariantProps<typeof editorContentVariants>["variant"]>;

type ContentProps = Omit<ComponentProps<typeof PlateContent>, "placeholder"> & {
  variant?: EditorVariant;
  placeholder?: string;
};

/** The editable area; its presses and clicks stay inside the editor. */
export function EditorContent({ className, variant, ...props }: ContentProps) {
  return (
    <PlateContent
      data-slot="editor-content"
      className={cn(editorContentVariants({ variant }), className)}
      onMouseDown={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
      ref={spareSelectionWalk}
      scrollSelectionIntoView={keepCaretInView}
      renderChunk={renderChunk}
      decorate={decorateCode}
      {...props}
    />
  );
}
