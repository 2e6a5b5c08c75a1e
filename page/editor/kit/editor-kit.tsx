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
import { IndentPlugin } from "@platejs/indent/react";
import { LinkPlugin } from "@platejs/link/react";
import { ListPlugin } from "@platejs/list/react";
import { TableCellHeaderPlugin, TableCellPlugin, TablePlugin, TableRowPlugin } from "@platejs/table/react";
import { TogglePlugin } from "@platejs/toggle/react";
import { ExitBreakPlugin, KEYS, TrailingBlockPlugin } from "platejs";
import { ParagraphPlugin } from "platejs/react";
import { discussionKit } from "../discussions/discussion-kit";
import { TypingShortcutsPlugin } from "./autoformat/autoformat-plugin";
import { BlockHintPlugin } from "./block-hint";
import { calloutKit } from "./blocks/callout";
import { codeBlockKit } from "./blocks/code-block";
import { equationKit } from "./blocks/equation";
import { columnKit } from "./blocks/layout";
import { tocAndDateKit } from "./blocks/toc-and-date";
import { suggestionKit } from "./suggestion/menus";
import { renderListItem } from "./list-blocks";
import { blockChromeKit } from "./block-tools/block-chrome";
import { LinkPreviewPlugin } from "./links/link-preview-element";
import { EditableLinkElement, LinkToolsPlugin } from "./links/link-tools";
import { mediaKit } from "./media/media-elements";
import { markdownPlugin } from "./markdown";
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
  H1Plugin.configure({ rules: headingBreak }),
  H2Plugin.configure({ rules: headingBreak }),
  H3Plugin.configure({ rules: headingBreak }),
  BlockquotePlugin,
  HorizontalRulePlugin,
  // structured blocks
  ...codeBlockKit,
  ...calloutKit,
  ...columnKit,
  ...equationKit,
  ...tocAndDateKit,
  // tables
  TablePlugin.withComponent(TableElement),
  TableRowPlugin.withComponent(TableRowElement),
  TableCellPlugin.withComponent(TableCellElement),
  TableCellHeaderPlugin.withComponent(TableHeaderCellElement),
  // indentation and toggles
  TogglePlugin.withComponent(ToggleElement).configure(toggleVisibility),
  // links
  LinkPlugin.withComponent(EditableLinkElement),
  LinkPreviewPlugin,
  // the "@", "/" and ":" menus
  ...suggestionKit,
  // media and uploads
  ...mediaKit,
  // character marks
  BoldPlugin,
  ItalicPlugin,
  UnderlinePlugin,
  CodePlugin,
  StrikethroughPlugin,
  SubscriptPlugin,
  SuperscriptPlugin,
  // comment marks and the threads beside the blocks
  ...discussionKit,
  // indentation and lists
  IndentPlugin.configure({ inject: { targetPlugins: INDENTABLE_KINDS } }),
  ListPlugin.configure({
    inject: { targetPlugins: INDENTABLE_KINDS },
    render: { belowNodes: renderListItem },
  }),
  // Markdown-like shortcuts and typographic replacements
  TypingShortcutsPlugin,
  // exit break: Ctrl+Enter after the top-level block, Ctrl+Shift+Enter before it
  ExitBreakPlugin.configure({ shortcuts: { insert: { keys: "mod+enter" }, insertBefore: { keys: "mod+shift+enter" } } }),
  TrailingBlockPlugin.configure({ options: { type: KEYS.p } }),
  // pasted plain text is read as Markdown; a pasted address alone becomes a link
  markdownPlugin,
  LinkToolsPlugin,
  // block selection, menus and dragging
  ...blockChromeKit,
  TextEditNormalisingPlugin,
  BlockHintPlugin,
];
