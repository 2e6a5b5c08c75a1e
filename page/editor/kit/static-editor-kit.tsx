import {
  BaseBlockquotePlugin,
  BaseBoldPlugin,
  BaseCodePlugin,
  BaseH1Plugin,
  BaseH2Plugin,
  BaseH3Plugin,
  BaseHorizontalRulePlugin,
  BaseItalicPlugin,
  BaseStrikethroughPlugin,
  BaseSubscriptPlugin,
  BaseSuperscriptPlugin,
  BaseUnderlinePlugin,
} from "@platejs/basic-nodes";
import { BaseIndentPlugin } from "@platejs/indent";
import { BaseLinkPlugin } from "@platejs/link";
import { BaseListPlugin } from "@platejs/list";
import { BaseTableCellHeaderPlugin, BaseTableCellPlugin, BaseTablePlugin, BaseTableRowPlugin } from "@platejs/table";
import { BaseTogglePlugin } from "@platejs/toggle";
import { KEYS } from "platejs";
import { INDENTABLE_KINDS } from "./editor-kit";
import { renderListItem } from "./list-blocks";
import { LinkElement } from "./links/link-element";
import { markdownPlugin } from "./markdown";
import { staticStoredKindsKit } from "./stored-kinds";
import { TableCellElement, TableElement, TableHeaderCellElement, TableRowElement } from "./table-elements";

// Images never take indentation in the read-only view.
const STATIC_INDENTABLE = INDENTABLE_KINDS.filter((kind) => kind !== KEYS.img);

/** The display side of the editor's element set, for the read-only renderer: nothing that edits. */
export const staticEditorKit = [
  BaseH1Plugin,
  BaseH2Plugin,
  BaseH3Plugin,
  BaseBlockquotePlugin,
  BaseHorizontalRulePlugin,
  BaseTablePlugin.withComponent(TableElement),
  BaseTableRowPlugin.withComponent(TableRowElement),
  BaseTableCellPlugin.withComponent(TableCellElement),
  BaseTableCellHeaderPlugin.withComponent(TableHeaderCellElement),
  BaseTogglePlugin,
  BaseLinkPlugin.withComponent(LinkElement),
  ...staticStoredKindsKit,
  BaseBoldPlugin,
  BaseItalicPlugin,
  BaseUnderlinePlugin,
  BaseCodePlugin,
  BaseStrikethroughPlugin,
  BaseSubscriptPlugin,
  BaseSuperscriptPlugin,
  BaseIndentPlugin.configure({ inject: { targetPlugins: STATIC_INDENTABLE } }),
  BaseListPlugin.configure({ inject: { targetPlugins: STATIC_INDENTABLE }, render: { belowNodes: renderListItem } }),
  markdownPlugin,
];
