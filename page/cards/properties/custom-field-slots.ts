import { createElement, Fragment, type ComponentType, type ReactNode } from "react";
import { Switch } from "../../core/ui";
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

/** What the details header's "Campos visíveis" hands the custom-field switches. */
export interface CardFieldMenuProps {
  details: CardDetails;
  /** Where a custom field shows at the card's level, by "custom_" and its id. */
  optionOf: (row: `custom_${string}`) => ViewOption;
  /** Flips the details side of a custom field at the card's level. */
  toggle: (row: `custom_${string}`) => void;
  /** The settings can be written from here (the card's home environment is the current one). */
  canWrite: boolean;
  /** The card's environment, which "Adicionar campo" adds to. */
  environmentId: number | null;
  /** The standard fields' switches, listed first. */
  children: ReactNode;
}

let menu: ComponentType<CardFieldMenuProps> | null = null;

export function registerCardFieldMenu(component: ComponentType<CardFieldMenuProps>): void {
  menu = component;
}

/** The switches with the custom fields' ones and "Adicionar campo"; the standard ones alone while none is registered. */
export function CardFieldMenu(props: CardFieldMenuProps) {
  return menu ? createElement(menu, props) : createElement(Fragment, null, props.children);
}

/** One switch of "Campos visíveis": on while the field shows in the details. */
export function FieldSwitch({ label, checked, disabled, onToggle }: { label: string; checked: boolean; disabled: boolean; onToggle: () => void }) {
  return createElement(
    "li",
    { className: "flex items-center justify-between gap-2 py-1 text-sm" },
    createElement("span", { className: "truncate" }, label),
    createElement(Switch, { "aria-label": label, checked, disabled, onCheckedChange: onToggle }),
  );
}
