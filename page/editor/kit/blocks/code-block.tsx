import { CODE_LINE_TO_DECORATIONS, setCodeBlockToDecorations } from "@platejs/code-block";
import { CodeBlockPlugin, CodeLinePlugin, CodeSyntaxPlugin } from "@platejs/code-block/react";
import { KEYS, NodeApi, type NodeEntry, type SlateEditor, type TElement, type TRange, type TText } from "platejs";
import { useEditorRef, useReadOnly, type PlateEditor } from "platejs/react";
import { Check, Copy } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { Popover, PopoverContent, PopoverTrigger, toast } from "../../../core/ui";
import { codeBlockLanguages, codeCopyText, languageLabel } from "./code-languages";
import "./code-syntax.css";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

// The grammars load with the first code block shown, then the editor colours every block again.
let grammars: Promise<ReturnType<typeof import("lowlight").createLowlight>> | null = null;
function loadGrammars(editor: PlateEditor) {
  if (editor.getOption(CodeBlockPlugin, "lowlight")) return;
  grammars ??= import("lowlight").then(({ createLowlight, common }) => createLowlight(common));
  void grammars.then((lowlight) => {
    editor.setOption(CodeBlockPlugin, "lowlight", lowlight);
    editor.api.redecorate();
  });
}

function LanguageButton({ element }: { element: TElement }) {
  const editor = useEditorRef();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const button = (
    <button type="button" data-slot="code-language" className="h-6 rounded px-2 text-xs text-muted-foreground hover:bg-background" onClick={open ? undefined : () => setOpen(true)}>
      {languageLabel(element.lang)}
    </button>
  );
  // the picker is mounted on the first press: a long document holds many code blocks and each picker costs its mount
  if (!open) return button;
  const shown = codeBlockLanguages.filter((entry) => entry.label.toLowerCase().includes(search.toLowerCase()));
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>{button}</PopoverTrigger>
      <PopoverContent className="w-[200px] p-0" align="start">
        <input
          autoFocus
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          placeholder="Search language..."
          className="w-full border-b bg-transparent px-2 py-1.5 text-sm outline-none"
        />
        <div className="max-h-60 overflow-y-auto py-1">
          {shown.length === 0 && <p className="px-2 py-1.5 text-sm text-muted-foreground">No language found.</p>}
          {shown.map((entry) => (
            <button
              key={entry.label}
              type="button"
              className="flex w-full items-center gap-2 px-2 py-1 text-left text-sm hover:bg-muted"
              onClick={() => {
                editor.tf.setNodes({ lang: entry.value }, { at: editor.api.findPath(element) });
                setOpen(false);
                setSearch("");
              }}
            >
              <Check className={element.lang === entry.value ? "size-3.5" : "size-3.5 opacity-0"} aria-hidden="true" />
              {entry.label}
            </button>
          ))}
        </div>
      </PopoverContent>
    </Popover>
  );
}

export function CodeBlockElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  useEffect(() => {
    loadGrammars(editor);
  }, [editor]);
  const copy = () => {
    const lines = element.children.map((line) => NodeApi.string(line as TElement));
    void navigator.clipboard.writeText(codeCopyText(lines)).then(() => toast.success("Copied code to clipboard"));
  };
  return (
    <div {...attributes} data-slot="code-block" className="group/code relative my-1 rounded-md bg-muted pt-8">
      <div contentEditable={false} className="absolute inset-x-2 top-1 flex select-none items-center justify-between opacity-0 group-hover/code:opacity-100">
        {readOnly ? <span /> : <LanguageButton element={element} />}
        <button type="button" aria-label="Copy" onClick={copy} className="grid size-6 place-items-center rounded text-muted-foreground hover:bg-background">
          <Copy className="size-3.5" aria-hidden="true" />
        </button>
      </div>
      <pre className="overflow-x-auto px-4 pb-3 font-mono text-sm [tab-size:2]">
        <code>{children}</code>
      </pre>
    </div>
  );
}

export function CodeLineElement({ attributes, children }: ElementProps) {
  return <div {...attributes}>{children}</div>;
}

export function CodeSyntaxLeaf({ attributes, leaf, children }: { attributes: Record<string, unknown>; leaf: TText; children?: ReactNode }) {
  const className = typeof leaf.className === "string" ? leaf.className : undefined;
  return (
    <span {...attributes} className={className}>
      {children}
    </span>
  );
}

/**
 * The code blocks' colours, as the code-block plugin gives them, for the
 * editable's own decorate. Given to the plugin, they were asked of every node
 * of the document, each time through a fresh plugin context, twice per node
 * as a note opens; here any node but a code block or line is answered at once.
 */
export function decorateCode({ editor, entry: [node, path] }: { editor: SlateEditor; entry: NodeEntry }): TRange[] {
  const type = (node as Partial<TElement>).type;
  if (type !== KEYS.codeBlock && type !== KEYS.codeLine) return [];
  if (!editor.getOption(CodeBlockPlugin, "lowlight")) return [];
  const element = node as TElement;
  if (type === KEYS.codeLine) return CODE_LINE_TO_DECORATIONS.get(element) ?? [];
  if (!CODE_LINE_TO_DECORATIONS.get(element.children[0] as TElement)) setCodeBlockToDecorations(editor, [element, path]);
  return [];
}

export const codeBlockKit = [
  // null, not undefined: the merge of plugin settings keeps a value over undefined
  CodeBlockPlugin.configure({ node: { component: CodeBlockElement } }).extend({ decorate: null as never }),
  CodeLinePlugin.withComponent(CodeLineElement),
  CodeSyntaxPlugin.withComponent(CodeSyntaxLeaf),
];
