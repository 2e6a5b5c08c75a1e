import { Plate, usePlateEditor, type PlateEditor } from "platejs/react";
import type { TElement } from "platejs";
import { memo, useEffect, useRef, useState, type ClipboardEvent, type RefObject } from "react";
import { sayTextLimit } from "../core/limits";
import { EditorContainer } from "./EditorContainer";
import { EditorContent, type EditorVariant } from "./EditorContent";
import { EditorContextProvider, type EditorContextValue } from "./editor-context";
import type { DiscussionHostValue } from "./discussions/discussion-records";
import { DiscussionSync } from "./discussions/DiscussionSync";
import { openBlockMenuAt } from "./kit/block-tools/BlockContextMenu";
import { EditorTools } from "./kit/block-tools/EditorTools";
import { EditorTableOfContents } from "./kit/blocks/side-toc";
import { editorKit } from "./kit/editor-kit";
import { useLinkPreviewAutoInsert } from "./kit/links/use-link-preview-auto-insert";
import { editorValueText } from "./editor-value-text";
import { parseRichText, serializeRichText } from "./rich-text";

export interface RichTextEditorProps {
  /** The stored text; read once: hosts that reload from outside re-create the editor under a new key. */
  value: string | null | undefined;
  /** Every change, as the serialised document. */
  onChange?: (text: string) => void;
  variant?: EditorVariant;
  placeholder?: string;
  readOnly?: boolean;
  /** The record the document belongs to, when the host has one. */
  context?: EditorContextValue;
  /** Tells the host the editor once it exists (focus, inserts from outside). */
  onEditor?: (editor: PlateEditor) => void;
  className?: string;
  "aria-label"?: string;
  /** The longest serialised document the host can store; a paste that would pass it is refused. */
  maxLength?: number;
  /** Whether a preview card is added after the first link to each address (notes and card descriptions). */
  linkPreviews?: boolean;
  /** Whether the headings show in a panel at the editor's top right (notes and card descriptions). */
  tableOfContents?: boolean;
  /** The people and threads of the host's discussions, with the calls that save them where they are saved. */
  discussions?: DiscussionHostValue;
}

type BodyProps = Omit<RichTextEditorProps, "onChange"> & { changes: RefObject<((text: string) => void) | undefined> };

/**
 * Props alike but for the record, compared field by field. Hosts re-render
 * as their user types (a saved mark, an undo button), handing new handlers
 * and records each time, which would draw the editor and its tools again on
 * every keystroke; the change handler is passed on through a ref.
 */
export function sameEditorProps(before: Omit<RichTextEditorProps, "onChange">, after: Omit<RichTextEditorProps, "onChange">): boolean {
  for (const key of new Set([...Object.keys(before), ...Object.keys(after)]) as Set<keyof RichTextEditorProps>) {
    if (key === "onChange" || before[key] === after[key]) continue;
    if (key !== "context") return false;
    const [a, b] = [before.context, after.context];
    if (!a || !b || a.type !== b.type || a.id !== b.id || a.onUploadingChange !== b.onUploadingChange) return false;
  }
  return true;
}

const EditorBody = memo(RichTextEditorBody, sameEditorProps);

/** One editable editor: stored text in, serialised document out on every change. */
export function RichTextEditor({ onChange, ...props }: RichTextEditorProps) {
  const changes = useRef(onChange);
  useEffect(() => {
    changes.current = onChange;
  }, [onChange]);
  return <EditorBody {...props} changes={changes} />;
}

function RichTextEditorBody({ value, changes, variant = "default", placeholder, readOnly = false, context, onEditor, className, maxLength, linkPreviews = false, tableOfContents = false, discussions, ...rest }: BodyProps) {
  const editor = usePlateEditor({
    plugins: editorKit,
    // block ids on, also under tests (the framework turns them off there by default)
    nodeId: true,
    // long documents: a keystroke re-renders a short path of small chunks, and
    // the browser skips the chunks off screen (content-visibility), so its own
    // work on each keystroke (caret and surrounding-text bookkeeping, style,
    // layout) stays with the few blocks in view
    chunking: { chunkSize: 10 },
    // the jump highlight subscribes every block to every change; no host jumps to blocks yet
    navigationFeedback: false,
    value: () => parseRichText(value),
  });
  const [initial] = useState(() => editor.children as TElement[]);
  const { detectAndInsertPreviews } = useLinkPreviewAutoInsert(editor, initial);
  useEffect(() => {
    onEditor?.(editor);
  }, [editor, onEditor]);

  // checked before the editor parses the paste: a huge one would stall the page and then be refused anyway
  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    if (maxLength === undefined) return;
    const pasted = event.clipboardData.getData("text/plain").length;
    if (pasted === 0 || serializeRichText(editor.children).length + pasted <= maxLength) return;
    event.preventDefault();
    sayTextLimit(maxLength);
  };

  const body = (
    <Plate
      editor={editor}
      readOnly={readOnly}
      onValueChange={({ value: next }) => {
        if (linkPreviews && !readOnly) detectAndInsertPreviews(next as TElement[]);
        changes.current?.(editorValueText(next));
      }}
    >
      {discussions && <DiscussionSync value={discussions} />}
      <EditorContainer variant={variant === "comment" ? "comment" : "default"}>
        {tableOfContents && <EditorTableOfContents />}
        <EditorContent
          variant={variant}
          placeholder={placeholder}
          className={className}
          aria-label={rest["aria-label"]}
          onPaste={onPaste}
          onContextMenu={readOnly ? undefined : (event) => openBlockMenuAt(editor, event)}
        />
        {!readOnly && <EditorTools />}
      </EditorContainer>
    </Plate>
  );
  return context ? <EditorContextProvider value={context}>{body}</EditorContextProvider> : body;
}
