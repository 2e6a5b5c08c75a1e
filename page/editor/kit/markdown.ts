import { MarkdownPlugin, remarkMention } from "@platejs/markdown";
import remarkGfm from "remark-gfm";
import remarkMath from "remark-math";

/** GitHub-style Markdown (tables, task lists, strikethrough), TeX between dollars, "@name" mentions. */
export const markdownPlugin = MarkdownPlugin.configure({
  options: { remarkPlugins: [remarkGfm, remarkMath, remarkMention] },
});
