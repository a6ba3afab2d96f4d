#include "console/grapheme_clusters.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "console/grapheme_table.h"

namespace {

using enum grapheme_property;

grapheme_property property_of(long code) {
    const auto after = std::upper_bound(grapheme_ranges.begin(), grapheme_ranges.end(), code,
                                        [](long wanted, const grapheme_range& range) {
                                            return wanted < static_cast<long>(range.first);
                                        });
    if (after == grapheme_ranges.begin()) return other;
    const grapheme_range& range = *(after - 1);
    return code <= static_cast<long>(range.last) ? range.property : other;
}

// The properties of the cluster's characters, in order; a broken character is Other.
std::vector<grapheme_property> properties_of(std::string_view cluster) {
    std::vector<grapheme_property> properties;
    for (std::size_t at = 0; at < cluster.size();) {
        const auto lead = static_cast<unsigned char>(cluster[at]);
        const std::size_t length = std::min(static_cast<std::size_t>(character_length(character_encoding::utf8, lead)),
                                            cluster.size() - at);
        const long code = utf8_code_point(cluster.substr(at, length));
        properties.push_back(code < 0 ? other : property_of(code));
        at += length;
    }
    return properties;
}

bool is_control(grapheme_property property) { return property == cr || property == lf || property == control; }

// An emoji, any Extend after it, then the ZWJ that ends the cluster (GB11).
bool ends_in_emoji_and_zwj(const std::vector<grapheme_property>& before) {
    if (before.empty() || before.back() != zwj) return false;
    for (std::size_t i = before.size() - 1; i-- > 0;) {
        if (before[i] == extended_pictographic) return true;
        if (before[i] != extend) return false;
    }
    return false;
}

// An odd number of regional indicators ends the cluster: the next one makes a flag (GB12, GB13).
bool ends_in_half_a_flag(const std::vector<grapheme_property>& before) {
    std::size_t count = 0;
    for (std::size_t i = before.size(); i-- > 0 && before[i] == regional_indicator;) ++count;
    return count % 2 == 1;
}

// No break between the cluster's characters and next, by the rules GB3 to GB13.
bool no_break_before(const std::vector<grapheme_property>& before, grapheme_property next) {
    const grapheme_property last = before.back();
    if (last == cr && next == lf) return true;                          // GB3
    if (is_control(last) || is_control(next)) return false;             // GB4, GB5
    if (last == hangul_l && (next == hangul_l || next == hangul_v || next == hangul_lv || next == hangul_lvt))
        return true;                                                    // GB6
    if ((last == hangul_lv || last == hangul_v) && (next == hangul_v || next == hangul_t)) return true;  // GB7
    if ((last == hangul_lvt || last == hangul_t) && next == hangul_t) return true;                       // GB8
    if (next == extend || next == zwj || next == spacing_mark) return true;  // GB9, GB9a
    if (last == prepend) return true;                                   // GB9b
    if (next == extended_pictographic && ends_in_emoji_and_zwj(before)) return true;  // GB11
    return next == regional_indicator && ends_in_half_a_flag(before);   // GB12, GB13
}

}  // namespace

bool continues_cluster(character_encoding encoding, std::string_view cluster, std::string_view next) {
    if (cluster.empty() || next.empty()) return false;
    if (encoding != character_encoding::utf8) return display_width(encoding, next) == 0;
    const long code = utf8_code_point(next);
    return no_break_before(properties_of(cluster), code < 0 ? other : property_of(code));
}
