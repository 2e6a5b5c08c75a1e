import {
  BlockquotePlugin,
  BoldPlugin,
  CodePlugin,
  H1Plugin,
  H2Plugin,
  H3Plugin,
  HorizontalRulePlugin,
  ItalicPlugin,
  StrikethroughPlugin,
  SubscriptPlugin,
  SuperscriptPlugin,
  UnderlinePlugin,
} from "@platejs/basic-nodes/react";
import { BlockquoteRules, BoldRules, HeadingRules, ItalicRules } from "@platejs/basic-nodes";
import { IndentPlugin } from "@platejs/indent/react";
import { LinkPlugin } from "@platejs/link/react";
import { BulletedListRules, OrderedListRules, TaskListRules } from "@platejs/list";
import { ListPlugin } from "@platejs/list/react";
import { TableCellHeaderPlugin, TableCellPlugin, TablePlugin, TableRowPlugin } from "@platejs/table/react";
import { TogglePlugin } from "@platejs/toggle/react";
import { ExitBreakPlugin, KEYS, TrailingBlockPlugin } from "platejs";
import { BlockPlaceholderPlugin, ParagraphPlugin } from "platejs/react";
import { blockPlaceholderText } from "./block-placeholder";
import { renderListItem } from "./list-blocks";
import { LinkElement } from "./link-element";
import { markdownPlugin } from "./markdown";
import { storedKindsKit } from "./stored-kinds";
import { TextEditNormalisingPlugin } from "./text-edit-normalising";
import { TableCellElement, TableElement, TableHeaderCellElement, TableRowElement } from "./table-elements";
import { ToggleElement } from "./toggle-element";
import { toggleVisibility } from "./toggle-visibility";

/** The block kinds that take `indent`, and so may be list items. */
export const INDENTABLE_KINDS = [KEYS.p, KEYS.h1, KEYS.h2, KEYS.h3, KEYS.blockquote, KEYS.codeBlock, KEYS.toggle, KEYS.img];

// Enter in an empty heading makes it a paragraph; Enter at its end starts one.
const headingBreak = { break: { empty: "reset" as const, splitReset: true } };

/**
 * The plugins of every editable editor, in their fixed order. Menus,
 * media, mentions, structured blocks and the block tools plug in at their
 * places as they are built; elements of kinds not listed here keep their
 * attributes and show their text.
 */
export const editorKit = [
  // basic blocks
  ParagraphPlugin,
  H1Plugin.configure({ rules: headingBreak, inputRules: [HeadingRules.markdown()] }),
  H2Plugin.configure({ rules: headingBreak, inputRules: [HeadingRules.markdown()] }),
  H3Plugin.configure({ rules: headingBreak, inputRules: [HeadingRules.markdown()] }),
  BlockquotePlugin.configure({ inputRules: [BlockquoteRules.markdown()] }),
  HorizontalRulePlugin,
  // tables
  TablePlugin.withComponent(TableElement),
  TableRowPlugin.withComponent(TableRowElement),
  TableCellPlugin.withComponent(TableCellElement),
  TableCellHeaderPlugin.withComponent(TableHeaderCellElement),
  // indentation and toggles
  TogglePlugin.withComponent(ToggleElement).configure(toggleVisibility),
  // links
  LinkPlugin.withComponent(LinkElement),
  // mentions, dates, formulas, media and previews keep their shape until their features plug in
  ...storedKindsKit,
  // character marks
  BoldPlugin.configure({ inputRules: [BoldRules.markdown({ variant: "*" })] }),
  ItalicPlugin.configure({ inputRules: [ItalicRules.markdown({ variant: "_" })] }),
  UnderlinePlugin,
  CodePlugin,
  StrikethroughPlugin,
  SubscriptPlugin,
  SuperscriptPlugin,
  // indentation and lists
  IndentPlugin.configure({ inject: { targetPlugins: INDENTABLE_KINDS } }),
  ListPlugin.configure({
    inject: { targetPlugins: INDENTABLE_KINDS },
    render: { belowNodes: renderListItem },
    inputRules: [BulletedListRules.markdown({ variant: "-" }), BulletedListRules.markdown({ variant: "*" }), OrderedListRules.markdown({ variant: "." }), TaskListRules.markdown()],
  }),
  // exit break: Ctrl+Enter after the top-level block, Ctrl+Shift+Enter before it
  ExitBreakPlugin.configure({ shortcuts: { insert: { keys: "mod+enter" }, insertBefore: { keys: "mod+shift+enter" } } }),
  TrailingBlockPlugin.configure({ options: { type: KEYS.p } }),
  // pasted plain text is read as Markdown
  markdownPlugin,
  TextEditNormalisingPlugin,
  BlockPlaceholderPlugin.configure({ options: { placeholders: { [KEYS.p]: blockPlaceholderText() } } }),
];
