import { render } from "@testing-library/react";
import { CalendarDays, MoreHorizontal, UserPlus } from "lucide-react";
import { describe, expect, it } from "vitest";
import { repeatedIcon } from "./repeated-icon";

const attributesOf = (element: Element) => Object.fromEntries([...element.attributes].map((attribute) => [attribute.name, attribute.value]));

describe("a repeated icon", () => {
  it.each([
    { icon: CalendarDays, className: "size-3.5" },
    { icon: MoreHorizontal, className: "size-4" },
    { icon: UserPlus, className: "size-3.5 text-gray-500" },
  ])("draws the same elements as $icon.displayName itself, every copy", ({ icon: Icon, className }) => {
    const Repeated = repeatedIcon(Icon, className);
    const own = render(<Icon className={className} aria-hidden="true" />).container.firstElementChild!;
    const copies = render(
      <>
        <Repeated />
        <Repeated />
      </>,
    ).container.children;
    expect(copies).toHaveLength(2);
    for (const copy of copies) {
      expect(copy.namespaceURI).toBe(own.namespaceURI);
      expect(attributesOf(copy)).toEqual(attributesOf(own));
      expect(copy.innerHTML).toBe(own.innerHTML);
      expect([...copy.children].every((shape) => shape.namespaceURI === own.namespaceURI)).toBe(true);
    }
  });
});
