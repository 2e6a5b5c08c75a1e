import type { TElement } from "platejs";
import type { ReactNode } from "react";

// Plain element props, so the same cells serve the editable and the read-only kit.
interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

interface CellAttributes {
  colSpan?: number;
  rowSpan?: number;
  background?: string;
  attributes?: { colspan?: string | number; rowspan?: string | number };
}

export function TableElement({ attributes, element, children }: ElementProps) {
  const { colSizes, marginLeft } = element as TElement & { colSizes?: number[]; marginLeft?: number };
  return (
    <div className="overflow-x-auto py-2" style={marginLeft ? { marginLeft } : undefined}>
      <table {...attributes}>
        {colSizes?.some((size) => size > 0) ? (
          <colgroup contentEditable={false}>
            {colSizes.map((size, index) => (
              <col key={index} style={size > 0 ? { width: size } : undefined} />
            ))}
          </colgroup>
        ) : null}
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

export function TableRowElement({ attributes, element, children }: ElementProps) {
  const size = (element as TElement & { size?: number }).size;
  return (
    <tr {...attributes} style={size ? { height: size } : undefined}>
      {children}
    </tr>
  );
}

const spanOf = (own: number | undefined, pasted: string | number | undefined) => own ?? (pasted === undefined ? undefined : Number(pasted) || undefined);

function cell(Tag: "td" | "th") {
  return function TableCell({ attributes, element, children }: ElementProps) {
    const { colSpan, rowSpan, background, attributes: pasted } = element as TElement & CellAttributes;
    return (
      <Tag {...attributes} colSpan={spanOf(colSpan, pasted?.colspan)} rowSpan={spanOf(rowSpan, pasted?.rowspan)} style={background ? { background } : undefined}>
        {children}
      </Tag>
    );
  };
}

export const TableCellElement = cell("td");
export const TableHeaderCellElement = cell("th");
