import { cva, type VariantProps } from "class-variance-authority";
import { useEditorRef, PlateContainer } from "platejs/react";
import type { ComponentProps, MouseEvent } from "react";
import { cn } from "../core/ui";

const containerVariants = cva(
  "relative w-full cursor-text overflow-y-auto caret-primary select-text font-[ui-sans-serif,system-ui,-apple-system,'Segoe_UI',Roboto,Helvetica,Arial,sans-serif] focus-visible:outline-none",
  {
    variants: {
      variant: {
        default: "h-full",
        comment: "h-auto",
      },
    },
    defaultVariants: { variant: "default" },
  },
);

type ContainerProps = ComponentProps<"div"> & VariantProps<typeof containerVariants>;

/** The scrolling frame around the editable area. */
export function EditorContainer({ className, variant, onMouseDown, onClick, ...props }: ContainerProps) {
  const editor = useEditorRef();
  const isComment = variant === "comment";
  return (
    <PlateContainer
      data-slot="editor-container"
      className={cn(containerVariants({ variant }), className)}
      // a press in a comment frame must not pull focus out of its editor
      onMouseDown={(event: MouseEvent<HTMLDivElement>) => {
        if (isComment && event.target === event.currentTarget) event.preventDefault();
        onMouseDown?.(event);
      }}
      onClick={(event: MouseEvent<HTMLDivElement>) => {
        if (isComment && event.target === event.currentTarget) {
          editor.tf.select(editor.api.end([]));
          editor.tf.focus();
        }
        onClick?.(event);
      }}
      {...props}
    />
  );
}
