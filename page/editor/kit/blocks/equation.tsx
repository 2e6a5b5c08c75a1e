import { KEYS, type TElement } from "platejs";
import { createPlatePlugin, useEditorRef, useReadOnly, useSelected } from "platejs/react";
import { Radical } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { cn, Popover, PopoverAnchor, PopoverContent } from "../../../core/ui";
import { loadTex, TEX_OPTIONS } from "./tex";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const expressionOf = (element: TElement) => (typeof element.texExpression === "string" ? element.texExpression : "");

function Formula({ expression, inline }: { expression: string; inline?: boolean }) {
  const ref = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    let current = true;
    void loadTex().then((katex) => {
      if (current && ref.current) katex.render(expression, ref.current, { ...TEX_OPTIONS, displayMode: !inline });
    });
    return () => {
      current = false;
    };
  }, [expression, inline]);
  return <span ref={ref} data-slot="formula" className={inline ? "" : "block text-center"} />;
}

function TexPopover({ element, inline, open, onDone, children }: { element: TElement; inline: boolean; open: boolean; onDone: () => void; children: ReactNode }) {
  const editor = useEditorRef();
  return (
    <Popover open={open}>
      <PopoverAnchor asChild>{children}</PopoverAnchor>
      <PopoverContent className="w-[400px] p-2" contentEditable={false} onEscapeKeyDown={(event) => event.preventDefault()} onOpenAutoFocus={(event) => event.preventDefault()}>
        <textarea
          autoFocus
          aria-label="TeX"
          defaultValue={expressionOf(element)}
          placeholder={inline ? "E = mc^2" : "f(x) = \\begin{cases}\n  x^2, &\\quad x > 0 \\\\\n  0, &\\quad x = 0 \\\\\n  -x^2, &\\quad x < 0\n\\end{cases}"}
          rows={inline ? 1 : 4}
          className="max-h-[50vh] w-full resize-none rounded border bg-transparent p-2 font-mono text-sm outline-none"
          onChange={(event) => editor.tf.setNodes({ texExpression: event.target.value }, { at: editor.api.findPath(element) })}
        />
        <div className="mt-2 flex justify-end">
          <button type="button" onClick={onDone} className="rounded bg-primary px-3 py-1 text-sm text-primary-foreground">
            Done
          </button>
        </div>
      </PopoverContent>
    </Popover>
  );
}

export function EquationElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const [open, setOpen] = useState(false);
  const expression = expressionOf(element);
  const done = () => {
    setOpen(false);
    const path = editor.api.findPath(element);
    if (path) editor.tf.select(path);
  };
  return (
    <div {...attributes} data-slot="equation" className="my-1">
      <TexPopover element={element} inline={false} open={open && !readOnly} onDone={done}>
        <div contentEditable={false} onClick={() => !readOnly && setOpen(true)} className={cn("cursor-pointer rounded-sm py-2 hover:bg-muted", !expression && "bg-muted text-muted-foreground")}>
          {expression ? (
            <Formula expression={expression} />
          ) : (
            <span className="flex items-center gap-2 px-2 text-sm">
              <Radical className="size-4" aria-hidden="true" />
              Add a Tex equation
            </span>
          )}
        </div>
      </TexPopover>
      {children}
    </div>
  );
}

export function InlineEquationElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const selected = useSelected();
  // "Done" closes the popover until the equation is selected again
  const [closed, setClosed] = useState(false);
  const [wasSelected, setWasSelected] = useState(selected);
  if (wasSelected !== selected) {
    setWasSelected(selected);
    if (!selected) setClosed(false);
  }
  const open = selected && !closed && !readOnly && editor.api.isCollapsed();
  const expression = expressionOf(element);
  const done = () => {
    setClosed(true);
    const path = editor.api.findPath(element);
    if (path) editor.tf.select(editor.api.after(path) ?? path);
    editor.tf.focus();
  };
  return (
    <span {...attributes} data-slot="inline-equation" className="mx-0.5 inline-block">
      <TexPopover element={element} inline open={open} onDone={done}>
        <span contentEditable={false} className={cn("rounded-sm px-0.5", !expression && "text-muted-foreground")}>
          {expression ? (
            <Formula expression={expression} inline />
          ) : (
            <span className="inline-flex items-center gap-1 text-sm">
              <Radical className="size-3.5" aria-hidden="true" />
              New equation
            </span>
          )}
        </span>
      </TexPopover>
      {children}
    </span>
  );
}

// The formula plugins of the framework import the renderer up front; these
// keep the same stored shape and load it with the first formula shown.
export const equationKit = [
  createPlatePlugin({ key: KEYS.equation, node: { isElement: true, isVoid: true, component: EquationElement } }),
  createPlatePlugin({ key: KEYS.inlineEquation, node: { isElement: true, isInline: true, isVoid: true, component: InlineEquationElement } }),
];
