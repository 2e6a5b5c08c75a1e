// The search box of the view toolbars: what is typed is handed on trimmed
// 300 ms after the last key; emptying it (or the clear button) applies at once.
import { Search, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";

const SEARCH_DELAY_MS = 300;

export interface ToolbarSearchProps {
  /** The search in force (the address's, for the board and the list). */
  value: string;
  onSearch: (text: string) => void;
}

export function ToolbarSearch({ value, onSearch }: ToolbarSearchProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(value);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  // a reset or a restored record changes the search from outside: the box
  // follows it, but not when it only drops the spaces around what is typed
  const [followed, setFollowed] = useState(value);
  if (followed !== value) {
    setFollowed(value);
    if (value !== text.trim()) setText(value);
  }
  const type = (next: string) => {
    setText(next);
    clearTimeout(timer.current);
    const trimmed = next.trim();
    if (trimmed === "") {
      onSearch("");
      return;
    }
    timer.current = setTimeout(() => onSearch(trimmed), SEARCH_DELAY_MS);
  };

  return (
    <label className="flex h-8 items-center gap-1.5 rounded-lg border border-gray-200 bg-white px-2 text-sm dark:bg-(--d3)">
      <Search className="size-4 text-gray-400" aria-hidden="true" />
      <input
        value={text}
        onChange={(event) => type(event.target.value)}
        placeholder={t("search", "Pesquisar")}
        aria-label={t("search", "Pesquisar")}
        className="w-48 bg-transparent outline-none"
      />
      {text !== "" && (
        <button type="button" aria-label={t("clear", "Limpar")} onClick={() => type("")} className="text-gray-400 hover:text-gray-600">
          <X className="size-3.5" aria-hidden="true" />
        </button>
      )}
    </label>
  );
}
