import { createElement, type ComponentType } from "react";
import type { ChildRow } from "../child-rows";

/** What the subtask table hands the custom-field columns. */
export interface SubtaskFieldsProps {
  /** The environment whose chosen fields the table shows. */
  environmentId: number;
  /** The card whose subtasks the table lists. */
  parentId: number;
  canEdit: boolean;
}

export interface SubtaskFieldCellsProps extends SubtaskFieldsProps {
  row: ChildRow;
}

export interface SubtaskFieldParts {
  /** The button and menu that choose the columns. */
  Chooser: ComponentType<SubtaskFieldsProps>;
  /** The column names above the rows. */
  Header: ComponentType<SubtaskFieldsProps>;
  /** One subtask's values, in the header's order. */
  Cells: ComponentType<SubtaskFieldCellsProps>;
}

/**
 * The custom-field columns of the subtask table, drawn by the grid feature
 * above the cards; the table cannot import it, so the application registers
 * them here.
 */
let parts: SubtaskFieldParts | null = null;

export function registerSubtaskFields(registered: SubtaskFieldParts): void {
  parts = registered;
}

export const SubtaskFieldChooser = (props: SubtaskFieldsProps) => (parts ? createElement(parts.Chooser, props) : null);
export const SubtaskFieldHeader = (props: SubtaskFieldsProps) => (parts ? createElement(parts.Header, props) : null);
export const SubtaskFieldCells = (props: SubtaskFieldCellsProps) => (parts ? createElement(parts.Cells, props) : null);
