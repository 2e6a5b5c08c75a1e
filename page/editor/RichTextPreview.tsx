// A stored text drawn as plain blocks with the editor's block looks, without
// the editor's code: what a host shows while its editor loads, so the text
// takes about the room it will take and nothing under it moves when the
// editor takes its place.
import { cn } from "../core/ui";
import "./rich-text.css";
import { parseRichText, type RichTextNode } from "./rich-text";

const childrenOf = (node: RichTextNode): RichTextNode[] => (Array.isArray(node.children) ? (node.children as RichTextNode[]) : []);

const textOf = (node: RichTextNode): string =>
  typeof node.text === "string" ? node.text : childrenOf(node).map(textOf).join("");

const HEADINGS = new Set(["h1", "h2", "h3"]);

// a table keeps its rows and cells: flattened to one line it would take far less room than drawn
function PreviewTable({ rows }: { rows: RichTextNode[] }) {
  return (
    <div className="overflow-x-auto py-2">
      <table>
        <tbody>
          {rows.map((row, r) => (
            <tr key={r}>
              {childrenOf(row).map((cell, c) => {
                const Cell = cell.type === "th" ? "th" : "td";
                return (
                  <Cell key={c}>
                    <p>{textOf(cell) || "\u200b"}</p>
                  </Cell>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function RichTextPreview({ value, className }: { value: string | null | undefined; className?: string }) {
  return (
    <div data-slot="rich-text-preview" aria-hidden className={cn("vorn-rich-text font-[ui-sans-serif,system-ui,-apple-system,'Segoe_UI',Roboto,Helvetica,Arial,sans-serif]", className)}>
      {parseRichText(value).map((block, i) => {
        if (block.type === "hr") return <hr key={i} />;
        const text = textOf(block);
        // an empty block still takes a line, as in the editor
        const content = text === "" ? "\u200b" : text;
        if (HEADINGS.has(block.type)) {
          const Heading = block.type as "h1" | "h2" | "h3";
          return <Heading key={i}>{content}</Heading>;
        }
        if (block.type === "blockquote") return <blockquote key={i}>{content}</blockquote>;
        if (block.type === "table") return <PreviewTable key={i} rows={block.children} />;
        return <p key={i}>{content}</p>;
      })}
    </div>
  );
}
