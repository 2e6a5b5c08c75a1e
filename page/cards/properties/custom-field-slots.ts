import { createElement, type ComponentType } from "react";
import type { ViewOption } from "../../environments";
import type { CardDetails } from "../card-record";

/** What the details body hands the custom-field rows. */
export interface CardFieldRowsProps {
  details: CardDetails;
  /** The viewer may change the card's values (role and host). */
  canEdit: boolean;
  /** Rows without a value are left out ("Ocultar campos vazios"). */
  hideEmpty: boolean;
  /** Where a custom field shows at the card's level, by "custom_" and its id. */
  optionOf: (row: `custom_${string}`) => ViewOption;
  /** Flips the details side of a custom field at the card's level. */
  toggle: (row: `custom_${string}`) => void;
  /** The details are open in the modal (pickers inside are modal too). */
  modal: boolean;
}

/**
 * The custom-field rows of the details body, drawn by the grid feature above
 * the cards; the body cannot import it, so the application registers it here.
 */
let rows: ComponentType<CardFieldRowsProps> | null = null;

export function registerCardFieldRows(component: ComponentType<CardFieldRowsProps>): void {
  rows = component;
}

/** The registered rows, or nothing while none is registered. */
export function CardFieldRows(props: CardFieldRowsProps) {
  return rows ? createElement(rows, props) : null;
}
