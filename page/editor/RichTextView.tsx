import { createStaticEditor, PlateStatic } from "platejs/static";
import { useMemo } from "react";
import { cn } from "../core/ui";
import { editorContentVariants, type EditorVariant } from "./EditorContent";
import { staticEditorKit } from "./kit/static-editor-kit";
import { parseRichText } from "./rich-text";

/** The read-only rendering of a stored text, without any of the editing side. */
export function RichTextView({ value, variant = "none", className }: { value: string | null | undefined; variant?: EditorVariant; className?: string }) {
  const editor = useMemo(() => createStaticEditor({ plugins: staticEditorKit, value: parseRichText(value) }), [value]);
  return <PlateStatic data-slot="rich-text-view" editor={editor} className={cn(editorContentVariants({ variant }), className)} />;
}
